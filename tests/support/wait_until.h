#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <functional>

namespace tavlo::test {

// Runs the event loop until the condition holds or the time is up, and says whether it held: a
// wait on what a test waits for, instead of a fixed pause that is too short on a busy machine
// and too long everywhere else. The limit only bounds a failure, so it is generous.
inline bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 5000) {
    QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QCoreApplication::sendPostedEvents();
    }
    return true;
}

}  // namespace tavlo::test
