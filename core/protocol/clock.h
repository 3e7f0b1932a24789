#pragma once

#include <QDateTime>

namespace tavlo {

// The local wall clock; a seam so that tests can fix the time.
class Clock {
  public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
};

class SystemClock final : public Clock {
  public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

// A clock that always says the same time (the CLI's --time, tests).
class FixedClock final : public Clock {
  public:
    explicit FixedClock(QDateTime t) : t_(std::move(t)) {}
    QDateTime now() const override { return t_; }

  private:
    QDateTime t_;
};

}  // namespace tavlo
