#include "protocol/pacer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>

namespace tavlo {

namespace {

constexpr qint64 kNsPerMs = 1000000;
// A timer counts whole milliseconds and the event loop may wake up to a millisecond after it:
// the last stretch of a wait is watched on the clock, with events still flowing, so the wait
// ends within microseconds of its length instead of up to 1 ms after it.
constexpr qint64 kFinalStretchNs = kNsPerMs;

}  // namespace

bool Pacer::wait(int ms) {
    QElapsedTimer now;
    now.start();
    return waitUntilElapsed(now, static_cast<qint64>(ms) * kNsPerMs);
}

bool Pacer::waitUntilElapsed(const QElapsedTimer& elapsed, qint64 length) {
    ++depth_;
    while (!stopRequested()) {
        const qint64 left = length - elapsed.nsecsElapsed();
        if (left <= 0) break;
        const qint64 sleepMs = (left - kFinalStretchNs) / kNsPerMs;
        if (sleepMs <= 0) {
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            continue;
        }
        QEventLoop loop;
        QTimer timer;
        timer.setTimerType(Qt::PreciseTimer);
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
        timer.start(static_cast<int>(sleepMs));
        loops_.emplace_back(&loop);
        loop.exec();
        loops_.erase(std::remove(loops_.begin(), loops_.end(), QPointer<QEventLoop>(&loop)),
                     loops_.end());
    }
    --depth_;
    return !stopRequested();
}

bool Pacer::waitUntil(const std::function<bool()>& done, int ms) {
    bool ok = done();
    if (ok || ms <= 0) return ok;
    QElapsedTimer elapsed;
    elapsed.start();
    ++depth_;
    // A tick that wakes the loop to look again. Events are processed directly rather than in a
    // nested loop: after the program was asked to quit, a new event loop returns at once.
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    tick.start(1);
    while (!ok && elapsed.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        ok = done();
    }
    --depth_;
    return ok;
}

void Pacer::requestStop() {
    stop_ = true;
    quitLoops();
}

void Pacer::requestClose() {
    closing_ = true;
    quitLoops();
}

void Pacer::quitLoops() {
    for (const QPointer<QEventLoop>& loop : loops_) {
        if (loop) loop->quit();
    }
}

}  // namespace tavlo
