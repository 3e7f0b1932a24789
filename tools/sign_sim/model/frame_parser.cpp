#include "frame_parser.h"

#include "frame_meaning.h"
#include "protocol/command_packet.h"

#include <algorithm>

namespace tavlo {

const char* rejectReasonName(RejectReason reason) {
    switch (reason) {
        case RejectReason::WrongStart:
            return "wrong start";
        case RejectReason::UnknownCommand:
            return "unknown command";
        case RejectReason::WrongLength:
            return "wrong length";
        case RejectReason::WrongTrailer:
            return "wrong trailer";
        case RejectReason::WrongCheck:
            return "wrong check byte";
        case RejectReason::Truncated:
            return "truncated";
        case RejectReason::PastStore:
            return "cell past the store";
        case RejectReason::WrongFixedByte:
            return "wrong fixed byte";
        case RejectReason::SpeedOutOfRange:
            return "speed out of range";
        case RejectReason::WrongClockDisplay:
            return "wrong clock display";
        case RejectReason::NotBcd:
            return "clock not BCD";
        case RejectReason::ClockOutOfRange:
            return "clock out of range";
        case RejectReason::WrongWeekday:
            return "wrong weekday";
    }
    return "?";
}

// The lengths the sign there is takes, its own figures (a full and a half 16-dot cell after the
// address), not read from kSignGeometry: the parser is the oracle the frames are checked against.
int expectedFrameSize(std::uint8_t commandCode, std::uint8_t length) {
    switch (commandCode) {
        case command::kDownload:
            return length == 0x25 || length == 0x15 ? length + kHeaderSize : 0;
        case command::kDisplaySettings:
            return length == 0x06 ? length + kHeaderSize : 0;
        case command::kClockSet:
            return length == 0x0A ? length + kHeaderSize : 0;
        default:
            return 0;
    }
}

namespace {

constexpr std::uint8_t kSync[] = {kStartByte, 0x00, 0x01};

std::uint8_t at(const QByteArray& b, qsizetype i) {
    return static_cast<std::uint8_t>(b[i]);
}

bool isKnownCommand(std::uint8_t c) {
    return c == command::kDownload || c == command::kDisplaySettings || c == command::kClockSet;
}

// Do the bytes from `i` on begin with CC 00 01, or with as much of it as has arrived?
bool syncAt(const QByteArray& b, qsizetype i) {
    for (qsizetype k = 0; k < 3 && i + k < b.size(); ++k) {
        if (at(b, i + k) != kSync[k]) return false;
    }
    return true;
}

qsizetype nextSync(const QByteArray& b, qsizetype from) {
    for (qsizetype i = from; i < b.size(); ++i) {
        if (syncAt(b, i)) return i;
    }
    return b.size();
}

// A start whose header, as far as it has arrived, is one the sign knows: the start of a frame
// rather than glyph bytes that happen to read CC 00 01.
bool plausibleStartAt(const QByteArray& b, qsizetype i) {
    if (!syncAt(b, i)) return false;
    if (i + 3 < b.size() && !isKnownCommand(at(b, i + 3))) return false;
    if (i + 4 < b.size() && expectedFrameSize(at(b, i + 3), at(b, i + 4)) == 0) return false;
    return true;
}

// The two zero bytes before the check byte of the `size` bytes from `i`.
bool trailerRight(const QByteArray& b, qsizetype i, qsizetype size) {
    return at(b, i + size - 3) == 0 && at(b, i + size - 2) == 0;
}
std::uint8_t xorOfSpan(const QByteArray& b, qsizetype i, qsizetype size) {
    std::uint8_t x = 0;
    for (qsizetype k = 0; k < size; ++k) x ^= at(b, i + k);
    return x;
}

// A whole frame, right in form, starts at `i` and ends within the first `limit` bytes.
bool wholeFrameAt(const QByteArray& b, qsizetype i, qsizetype limit) {
    if (i + kHeaderSize > limit || !syncAt(b, i)) return false;
    const int size = expectedFrameSize(at(b, i + 3), at(b, i + 4));
    return size > 0 && i + size <= limit && trailerRight(b, i, size) && xorOfSpan(b, i, size) == 0;
}

// A whole frame right in form begins after the header of the frame held and ends within the
// first `limit` bytes.
bool wholeFrameInside(const QByteArray& b, qsizetype limit) {
    for (qsizetype p = kHeaderSize; p < limit; ++p) {
        if (wholeFrameAt(b, p, limit)) return true;
    }
    return false;
}

ParseEvent rejectEvent(RejectReason reason, const QByteArray& bytes, qsizetype drop) {
    ParseEvent ev;
    ev.reason = reason;
    ev.rejected = bytes.left(std::min(drop, kRejectedBytesKept));
    ev.size = drop;
    return ev;
}

}  // namespace

void FrameParser::reject(std::vector<ParseEvent>& out, RejectReason reason, qsizetype drop,
                         bool endKnown) {
    if (endKnown) {
        out.push_back(rejectEvent(reason, buffer_, drop));
    } else {
        openReject_ = rejectEvent(reason, buffer_, drop);
    }
    buffer_.remove(0, drop);
}

bool FrameParser::takeNoise(std::vector<ParseEvent>& out) {
    ParseEvent& ev = *openReject_;
    const qsizetype start = nextSync(buffer_, 0);
    const qsizetype room = kRejectedBytesKept - ev.rejected.size();
    if (room > 0) ev.rejected.append(buffer_.constData(), std::min(start, room));
    ev.size += start;
    buffer_.remove(0, start);
    // Noise ends at a start that has fully arrived, or on a quiet line at whatever is held.
    if (!idle_ && buffer_.size() < 3) return false;
    out.push_back(std::move(ev));
    openReject_.reset();
    return true;
}

// The held frame ends where the next one starts, at `end`. Were its bytes a whole frame of
// another size for its command (only 0x89 has two), it came whole with a length byte that does
// not say so.
RejectReason FrameParser::cutShortReason(qsizetype end) const {
    const bool sizeFits = at(buffer_, 3) == command::kDownload &&
                          (end == kFullCellFrameSize || end == kHalfCellFrameSize);
    if (sizeFits && trailerRight(buffer_, 0, end) && xorOfSpan(buffer_, 0, end) == 0)
        return RejectReason::WrongLength;
    return RejectReason::Truncated;
}

// Called once a whole frame has begun inside the held one (so every start before it has fully
// arrived), or on a quiet line (when a start however short counts).
qsizetype FrameParser::cutEnd() const {
    for (qsizetype p = kHeaderSize; p < buffer_.size(); ++p) {
        if (syncAt(buffer_, p) && (idle_ || p + 3 <= buffer_.size()) &&
            plausibleStartAt(buffer_, p))
            return p;
    }
    return buffer_.size();
}

bool FrameParser::step(std::vector<ParseEvent>& out) {
    if (openReject_) {
        if (buffer_.isEmpty() && !idle_) return false;
        return takeNoise(out);
    }
    if (buffer_.isEmpty()) return false;
    if (!syncAt(buffer_, 0)) {
        const qsizetype start = nextSync(buffer_, 1);
        // CC or CC 00, then a new start: the frame was cut short right at its start.
        const bool cutAtStart = start < 3 && syncAt(buffer_.left(start), 0);
        if (cutAtStart && !idle_ && start + 3 > buffer_.size()) return false;
        reject(out, cutAtStart ? RejectReason::Truncated : RejectReason::WrongStart, start);
        return true;
    }
    // A start inside the header: the frame before it was cut short. Part of a start there is
    // judged when the rest has come.
    for (qsizetype p = 1; p < kHeaderSize && p < buffer_.size(); ++p) {
        if (!syncAt(buffer_, p)) continue;
        if (!idle_ && p + 3 > buffer_.size()) return false;
        reject(out, RejectReason::Truncated, p);
        return true;
    }
    if (buffer_.size() < kHeaderSize) {
        if (!idle_) return false;
        reject(out, RejectReason::Truncated, buffer_.size());
        return true;
    }
    const std::uint8_t commandCode = at(buffer_, 3);
    if (!isKnownCommand(commandCode)) {
        reject(out, RejectReason::UnknownCommand, 1);
        return true;
    }
    const int size = expectedFrameSize(commandCode, at(buffer_, 4));
    if (size == 0) {
        reject(out, RejectReason::WrongLength, 1);
        return true;
    }
    if (buffer_.size() < size) {
        // Held for the rest of the frame, unless a whole frame has begun inside it since, or
        // the line has gone quiet.
        if (!idle_ && !wholeFrameInside(buffer_, buffer_.size())) return false;
        const qsizetype end = cutEnd();
        reject(out, cutShortReason(end), end);
        return true;
    }
    if (!trailerRight(buffer_, 0, size) || xorOfSpan(buffer_, 0, size) != 0) {
        // A bad frame with a frame start inside it was cut short by that frame. A start whose
        // header has not fully arrived (the check byte may be the next frame's CC) is judged
        // when it has.
        for (qsizetype p = kHeaderSize; p < size; ++p) {
            if (!syncAt(buffer_, p)) continue;
            if (!idle_ && p + kHeaderSize > buffer_.size()) return false;
            if (plausibleStartAt(buffer_, p)) {
                reject(out, cutShortReason(p), p);
                return true;
            }
        }
        if (commandCode == command::kDownload && size == kHalfCellFrameSize) {
            // Perhaps a full cell whose length byte says half: judged once 42 bytes are in,
            // unless a whole frame has begun after the half cell's bytes (and ended before a
            // full cell's last byte) or the line is quiet.
            const qsizetype seen = std::min<qsizetype>(buffer_.size(), kFullCellFrameSize - 1);
            bool frameAfter = false;
            for (qsizetype p = size; !frameAfter && p < seen; ++p)
                frameAfter = wholeFrameAt(buffer_, p, seen);
            if (!frameAfter) {
                if (buffer_.size() >= kFullCellFrameSize) {
                    if (trailerRight(buffer_, 0, kFullCellFrameSize) &&
                        xorOfSpan(buffer_, 0, kFullCellFrameSize) == 0) {
                        reject(out, RejectReason::WrongLength, kFullCellFrameSize, true);
                        return true;
                    }
                } else if (!idle_) {
                    return false;
                }
            }
        }
        const RejectReason reason =
            trailerRight(buffer_, 0, size) ? RejectReason::WrongCheck : RejectReason::WrongTrailer;
        reject(out, reason, size, true);
        return true;
    }
    // Good in form, unless a whole frame began inside it and ended before its last byte: a read
    // that stopped there would have cut it short, so it is cut short whatever the reads were.
    if (wholeFrameInside(buffer_, size - 1)) {
        const qsizetype end = cutEnd();
        reject(out, cutShortReason(end), end);
        return true;
    }
    const QByteArray body = buffer_.mid(kHeaderSize, size - kHeaderSize - kTrailerSize);
    if (const auto fault = meaningFault(commandCode, body)) {
        reject(out, *fault, size, true);
        return true;
    }
    ParseEvent ev;
    ev.ok = true;
    ev.frame.command = commandCode;
    ev.frame.body = body;
    ev.frame.raw = buffer_.left(size);
    out.push_back(ev);
    buffer_.remove(0, size);
    return true;
}

std::vector<ParseEvent> FrameParser::feed(QByteArrayView bytes) {
    std::vector<ParseEvent> out;
    buffer_.append(bytes.data(), bytes.size());
    while (step(out)) {
    }
    return out;
}

std::vector<ParseEvent> FrameParser::lineIdle() {
    // Nothing more is coming for what is held: every wait becomes a decision.
    std::vector<ParseEvent> out;
    idle_ = true;
    while (step(out)) {
    }
    idle_ = false;
    return out;
}

}  // namespace tavlo
