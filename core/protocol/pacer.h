#pragma once

#include <QElapsedTimer>

#include <functional>
#include <memory>
#include <vector>

namespace tavlo {

// The waits of a command on the line. Window events keep flowing during every one (the wait
// handles them itself), so other handlers run inside a command; between events the thread
// sleeps until the wait's deadline (WakeTimer), so a download costs next to no CPU and a frame
// is not late for want of a time slice. A command stops at a frame boundary when asked to (the
// Stop button, Esc, a signal to the CLI) or when the program closes: both end the pause after a
// frame at once.
class Pacer {
  public:
    static constexpr int kFrameGapMs = 100;

    Pacer();
    ~Pacer();
    Pacer(const Pacer&) = delete;
    Pacer& operator=(const Pacer&) = delete;

    // Waits at least ms milliseconds of elapsed time, and no longer than the machine makes it.
    // Returns false when the running command is to stop (now or during the wait).
    bool wait(int ms = kFrameGapMs);
    // The same, until `ns` nanoseconds have passed since `start` (at once when they have).
    bool waitUntilElapsed(const QElapsedTimer& start, qint64 ns);

    // Waits until done() holds or ms milliseconds have passed, looking every millisecond and
    // once more at the end. A stop or close request does not end it: a frame on its way is let
    // go whole. Returns the last answer of done().
    bool waitUntil(const std::function<bool()>& done, int ms);

    // The running command stops at its next frame boundary; later commands run as usual.
    void requestStop();
    // The window is closing: every running wait returns at once, every later one returns false.
    void requestClose();
    bool closing() const { return closing_; }
    bool stopRequested() const { return stop_ || closing_; }
    // A command starts: a stop asked for before it does not concern it.
    void clearStop() { stop_ = false; }
    // Whether a command is inside one of its waits now.
    bool waiting() const { return depth_ > 0; }

  private:
    // A request made outside an event (no handler returns to end the waits' turn) still ends
    // them at once.
    static void wakeWaits();

    struct Alarm;

    bool stop_ = false;
    bool closing_ = false;
    int depth_ = 0;
    int alarmDepth_ = 0;
    std::vector<std::unique_ptr<Alarm>> alarms_;
};

}  // namespace tavlo
