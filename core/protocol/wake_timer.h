#pragma once

#include <QtGlobal>

#include <functional>
#include <memory>

namespace tavlo {

// An alarm at an absolute time, delivered by the event loop of the thread that set it. A wait
// sleeps until its deadline instead of looking at the clock: no turn of the loop is spent on it
// before then, and the alarm never comes early (the deadline is absolute, so time lost before it
// was set, or while the machine was busy, is not added on top).
class WakeTimer {
  public:
    // `onAlarm` runs on the event loop once for each setting that is reached.
    explicit WakeTimer(std::function<void()> onAlarm);
    ~WakeTimer();
    WakeTimer(const WakeTimer&) = delete;
    WakeTimer& operator=(const WakeTimer&) = delete;

    // Now on the alarm's clock (monotonic), in nanoseconds.
    static qint64 now();
    // Rings at `deadline` (a time of now()'s clock), or on the next turn of the loop when it has
    // passed. A new setting replaces the one before.
    void setAt(qint64 deadline);
    void cancel();

  private:
    struct Platform;
    std::unique_ptr<Platform> platform_;
};

}  // namespace tavlo
