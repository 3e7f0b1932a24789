#pragma once

#include "protocol/serial_line.h"

#include <chrono>
#include <vector>

namespace tavlo::test {

// When the program handed each block of bytes to the device, as its serial line tells it: the
// gaps the pacing makes, measured where they are made. Unlike a reader at the far end, it is
// never late: the time is taken by the thread that writes, right after the write.
class HandOffLog {
  public:
    using Clock = std::chrono::steady_clock;

    explicit HandOffLog(SerialLine& line) {
        line.setHandOffWatch([this](Clock::time_point at, qint64) { times_.push_back(at); });
    }
    std::size_t size() const { return times_.size(); }
    // Milliseconds between consecutive hand-offs.
    std::vector<double> gapsMs() const {
        std::vector<double> gaps;
        for (std::size_t i = 1; i < times_.size(); ++i) {
            gaps.push_back(
                std::chrono::duration<double, std::milli>(times_[i] - times_[i - 1]).count());
        }
        return gaps;
    }

  private:
    std::vector<Clock::time_point> times_;
};

}  // namespace tavlo::test
