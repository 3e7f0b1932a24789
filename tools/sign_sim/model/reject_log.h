#pragma once

#include "frame_parser.h"

#include <QString>

#include <array>
#include <cstdint>
#include <deque>

namespace tavlo {

// The frames a sign rejected: a count per kind over the whole run, and the most recent rejects
// with their first bytes, so that a flood of garbage costs a fixed amount of memory.
class RejectLog {
  public:
    static constexpr std::size_t kRecentKept = 1000;
    static constexpr qsizetype kBytesKept = kRejectedBytesKept;

    struct Entry {
        RejectReason reason{};
        QByteArray head;     // the first kBytesKept bytes given up on
        qsizetype size = 0;  // how many bytes were given up on at once (noise that follows,
                             // in this read or later ones, belongs to the same reject)
    };

    void record(const ParseEvent& reject);

    // Every reject counted, also those the recent list has let go.
    std::size_t size() const { return total_; }
    bool empty() const { return total_ == 0; }
    // Every byte given up on, noise included.
    std::int64_t bytesDropped() const { return bytes_; }
    std::int64_t count(RejectReason reason) const {
        return counts_[static_cast<std::size_t>(reason)];
    }
    // The latest rejects, oldest first; at most kRecentKept.
    const std::deque<Entry>& recent() const { return recent_; }

    // "frames rejected: N", then one line per kind that occurred, e.g. "  truncated: 2", then
    // "bytes dropped: M".
    QString summary() const;

  private:
    std::array<std::int64_t, kRejectReasonCount> counts_{};
    std::size_t total_ = 0;
    std::int64_t bytes_ = 0;
    std::deque<Entry> recent_;
};

}  // namespace tavlo
