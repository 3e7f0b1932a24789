#pragma once

#include "instructions.h"
#include "protocol/clock.h"

#include <QStringList>

namespace tavlo::test {

// A wall clock that shows whatever time the test sets, and sets again while the window runs.
class SettableClock final : public Clock {
  public:
    explicit SettableClock(QDateTime at = QDateTime(QDate(2024, 12, 25), QTime(23, 59, 8)))
        : time(at) {}
    QDateTime now() const override { return time; }
    QDateTime time;
};

// Records the documents the window would open instead of starting another application.
class RecordingOpener final : public DocumentOpener {
  public:
    bool open(const QString& path) override {
        opened << path;
        return answer;
    }
    QStringList opened;
    bool answer = true;
};

}  // namespace tavlo::test
