#include "protocol/wake_timer.h"

#include <QTimer>
#include <QWinEventNotifier>

#include <windows.h>

namespace tavlo {

namespace {

// Windows 10 1803 and later: a timer that keeps to the deadline instead of the 15.6 ms tick.
#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
constexpr DWORD CREATE_WAITABLE_TIMER_HIGH_RESOLUTION = 0x00000002;
#endif

constexpr qint64 kNsPerS = 1000000000;
constexpr qint64 kNsPerTick = 100;  // a waitable timer's unit

qint64 counterFrequency() {
    LARGE_INTEGER f{};
    ::QueryPerformanceFrequency(&f);
    return f.QuadPart;
}

}  // namespace

// A synchronisation waitable timer (it resets as the wait on it is satisfied) watched by the
// event loop through QWinEventNotifier. Its due time is relative, counted from the setting,
// which is never earlier than the deadline asks; the pacer looks at the clock when it rings.
// Without any waitable timer a precise Qt timer stands in, at whole milliseconds rounded up.
struct WakeTimer::Platform {
    HANDLE timer = nullptr;
    std::unique_ptr<QWinEventNotifier> notifier;
    QTimer fallback;
    std::function<void()> onAlarm;
};

WakeTimer::WakeTimer(std::function<void()> onAlarm) : platform_(std::make_unique<Platform>()) {
    Platform& p = *platform_;
    p.onAlarm = std::move(onAlarm);
    p.timer = ::CreateWaitableTimerExW(nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION,
                                       TIMER_ALL_ACCESS);
    // Older systems know no high-resolution timer: an ordinary one, at the system's tick.
    if (!p.timer) p.timer = ::CreateWaitableTimerW(nullptr, FALSE, nullptr);
    if (!p.timer) {
        p.fallback.setTimerType(Qt::PreciseTimer);
        p.fallback.setSingleShot(true);
        QObject::connect(&p.fallback, &QTimer::timeout, [&p] {
            if (p.onAlarm) p.onAlarm();
        });
        return;
    }
    p.notifier = std::make_unique<QWinEventNotifier>(p.timer);
    QObject::connect(p.notifier.get(), &QWinEventNotifier::activated, [&p] {
        if (p.onAlarm) p.onAlarm();
    });
}

WakeTimer::~WakeTimer() {
    platform_->notifier.reset();
    if (platform_->timer) ::CloseHandle(platform_->timer);
}

qint64 WakeTimer::now() {
    static const qint64 frequency = counterFrequency();
    LARGE_INTEGER c{};
    ::QueryPerformanceCounter(&c);
    const qint64 seconds = c.QuadPart / frequency;
    const qint64 rest = c.QuadPart % frequency;
    return seconds * kNsPerS + rest * kNsPerS / frequency;
}

void WakeTimer::setAt(qint64 deadline) {
    const qint64 left = deadline - now();
    if (!platform_->timer) {
        platform_->fallback.start(static_cast<int>(left > 0 ? (left + 999999) / 1000000 : 0));
        return;
    }
    LARGE_INTEGER due{};
    // Negative: relative to now, in 100 ns ticks, rounded up; at least one tick.
    due.QuadPart = -(left > 0 ? (left + kNsPerTick - 1) / kNsPerTick : 1);
    ::SetWaitableTimer(platform_->timer, &due, 0, nullptr, nullptr, FALSE);
}

void WakeTimer::cancel() {
    platform_->fallback.stop();
    if (platform_->timer) ::CancelWaitableTimer(platform_->timer);
}

}  // namespace tavlo
