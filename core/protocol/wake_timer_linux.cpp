#include "protocol/wake_timer.h"

#include <QSocketNotifier>
#include <QTimer>

#include <sys/timerfd.h>
#include <time.h>
#include <unistd.h>

#include <cstdint>

namespace tavlo {

namespace {

constexpr qint64 kNsPerS = 1000000000;

timespec toTimespec(qint64 ns) {
    timespec t{};
    t.tv_sec = static_cast<time_t>(ns / kNsPerS);
    t.tv_nsec = static_cast<long>(ns % kNsPerS);
    return t;
}

}  // namespace

// A timerfd on CLOCK_MONOTONIC with an absolute expiry, watched by the event loop: the kernel
// wakes the loop at the deadline, never before it.
// Without a timerfd (the process is out of file descriptors) a precise Qt timer stands in, at
// whole milliseconds rounded up.
struct WakeTimer::Platform {
    int fd = -1;
    std::unique_ptr<QSocketNotifier> notifier;
    QTimer fallback;
    std::function<void()> onAlarm;
};

WakeTimer::WakeTimer(std::function<void()> onAlarm) : platform_(std::make_unique<Platform>()) {
    Platform& p = *platform_;
    p.onAlarm = std::move(onAlarm);
    p.fd = ::timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    if (p.fd < 0) {
        p.fallback.setTimerType(Qt::PreciseTimer);
        p.fallback.setSingleShot(true);
        QObject::connect(&p.fallback, &QTimer::timeout, [&p] {
            if (p.onAlarm) p.onAlarm();
        });
        return;
    }
    p.notifier = std::make_unique<QSocketNotifier>(p.fd, QSocketNotifier::Read);
    QObject::connect(p.notifier.get(), &QSocketNotifier::activated, [&p] {
        std::uint64_t expirations = 0;
        // Reading empties the count; nothing to read means the setting was replaced meanwhile.
        if (::read(p.fd, &expirations, sizeof expirations) != sizeof expirations) return;
        if (expirations > 0 && p.onAlarm) p.onAlarm();
    });
}

WakeTimer::~WakeTimer() {
    platform_->notifier.reset();
    if (platform_->fd >= 0) ::close(platform_->fd);
}

qint64 WakeTimer::now() {
    timespec t{};
    ::clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<qint64>(t.tv_sec) * kNsPerS + t.tv_nsec;
}

void WakeTimer::setAt(qint64 deadline) {
    if (platform_->fd < 0) {
        const qint64 left = deadline - now();
        platform_->fallback.start(static_cast<int>(left > 0 ? (left + 999999) / 1000000 : 0));
        return;
    }
    itimerspec wake{};
    // A zero expiry disarms a timerfd: a deadline already passed rings at the first instant.
    wake.it_value = toTimespec(deadline > 0 ? deadline : 1);
    ::timerfd_settime(platform_->fd, TFD_TIMER_ABSTIME, &wake, nullptr);
}

void WakeTimer::cancel() {
    platform_->fallback.stop();
    if (platform_->fd < 0) return;
    const itimerspec off{};
    ::timerfd_settime(platform_->fd, 0, &off, nullptr);
}

}  // namespace tavlo
