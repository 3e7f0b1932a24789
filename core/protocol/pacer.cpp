#include "protocol/pacer.h"

#include "protocol/wake_timer.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

namespace tavlo {

namespace {

constexpr qint64 kNsPerMs = 1000000;

}  // namespace

struct Pacer::Alarm {
    bool* rang = nullptr;  // the running wait's, while one runs
    WakeTimer timer{[this] {
        if (rang) *rang = true;
    }};
};

Pacer::Pacer() = default;
Pacer::~Pacer() = default;

bool Pacer::wait(int ms) {
    QElapsedTimer now;
    now.start();
    return waitUntilElapsed(now, static_cast<qint64>(ms) * kNsPerMs);
}

bool Pacer::waitUntilElapsed(const QElapsedTimer& elapsed, qint64 length) {
    ++depth_;
    bool rang = false;
    bool set = false;
    // One alarm for each level of nesting, kept from one wait to the next: a wait inside another
    // one's event has an alarm of its own, and a download does not make one per frame.
    if (alarms_.size() < static_cast<std::size_t>(alarmDepth_) + 1)
        alarms_.push_back(std::make_unique<Alarm>());
    Alarm& alarm = *alarms_[alarmDepth_];
    ++alarmDepth_;
    alarm.rang = &rang;
    // Events are handled here directly rather than in a nested event loop: after the program was
    // asked to quit, a new event loop returns at once, and the wait would spin. Each turn ends
    // after the events that woke it, so a stop or close asked for in one of them ends the wait.
    while (!stopRequested()) {
        const qint64 left = length - elapsed.nsecsElapsed();
        if (left <= 0) break;
        // Set from what is left, read before the alarm's clock: the deadline can only come out
        // later than the length asks, by the instant between the two readings.
        if (!set) alarm.timer.setAt(WakeTimer::now() + left);
        set = true;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        // Rung: the clock says whether the length is reached; a timer that came early is set
        // again for the rest.
        if (rang) set = rang = false;
    }
    alarm.timer.cancel();
    alarm.rang = nullptr;
    --alarmDepth_;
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
    wakeWaits();
}

void Pacer::requestClose() {
    closing_ = true;
    wakeWaits();
}

void Pacer::wakeWaits() {
    if (QAbstractEventDispatcher* events = QAbstractEventDispatcher::instance()) events->wakeUp();
}

}  // namespace tavlo
