#pragma once

#include <QEventLoop>
#include <QPointer>

#include <vector>

namespace tavlo {

// The pause after each frame. Window events keep flowing during it (a nested event loop ended
// by a precise timer), so the CPU stays idle and other handlers run inside a command.
class Pacer {
  public:
    static constexpr int kFrameGapMs = 100;

    // Waits at least ms milliseconds of elapsed time. Returns false when the program is closing
    // (now or during the wait): the command must stop.
    bool wait(int ms = kFrameGapMs);

    // The window is closing: every running wait returns at once, every later one returns false.
    void requestClose();
    bool closing() const { return closing_; }

  private:
    bool closing_ = false;
    std::vector<QPointer<QEventLoop>> loops_;
};

}  // namespace tavlo
