#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

namespace tavlo {

enum class RejectReason {
    // The form of a frame.
    WrongStart,      // bytes that do not begin with CC 00 01
    UnknownCommand,  // a command code the sign does not know
    WrongLength,     // a length byte that does not fit the command or the frame that came
    WrongTrailer,    // the two bytes before the check byte are not 00 00
    WrongCheck,      // the frame does not XOR to 0
    Truncated,       // a frame cut short by the next frame's start or by the line going idle
    // What a well-formed frame means (see frame_meaning.h).
    PastStore,          // a cell that runs past the end of the 64 KiB store
    WrongFixedByte,     // display settings whose first byte is not 0x01
    SpeedOutOfRange,    // speed outside 1..99
    WrongClockDisplay,  // clock display neither 0x01 nor 0x02
    NotBcd,             // a clock field that is not two decimal digits
    ClockOutOfRange,    // no such date or time (month 13, 30 February, hour 24, ...)
    WrongWeekday,       // a weekday outside 1..7 or not the weekday of the date
};
constexpr int kRejectReasonCount = static_cast<int>(RejectReason::WrongWeekday) + 1;
const char* rejectReasonName(RejectReason reason);

struct DecodedFrame {
    std::uint8_t command = 0;
    QByteArray body;  // between the length byte and the two zero bytes
    QByteArray raw;   // the whole frame as received
};

// How many of the bytes given up on at once a reject carries, for a log: a flood of noise is
// one reject however long it runs, and costs a fixed amount of memory.
constexpr qsizetype kRejectedBytesKept = 64;

struct ParseEvent {
    bool ok = false;
    DecodedFrame frame;     // when ok
    RejectReason reason{};  // when not ok
    QByteArray rejected;    // the first kRejectedBytesKept bytes given up on
    qsizetype size = 0;     // how many bytes were given up on: every byte fed is in a good frame,
                            // in exactly one reject, or still pending
};

// Splits the byte stream from the host into frames and checks each one, in form and in meaning.
// A bad frame is rejected and the parser goes on at the next frame start (CC 00 01), so a damaged
// frame never costs the frames after it: a frame cut short is given up as soon as a whole good
// frame follows its start, and every good frame is decoded when its last byte arrives. A start
// inside a frame that has fully arrived and is good is glyph data, not a new frame.
//
// What comes out depends on the bytes and on where the line went quiet, never on how the reads
// split them: a decision is taken only on bytes that no later byte can change, so a start, or
// the part of one that has come, at the end of what is held waits for the rest. Noise after a
// reject whose end is not known (the frame's length byte was not right for its command) belongs
// to that reject, which is given out, with every byte counted, once the next start or a quiet
// line ends it.
//
// The price: glyph bytes that hold a whole frame right in form (start, known header, zero bytes,
// check byte: a chance of about 2^-50 for dot patterns) ending before the last byte cut the frame
// around them short, whether or not it came in one read.
class FrameParser {
  public:
    std::vector<ParseEvent> feed(QByteArrayView bytes);
    // The line has gone quiet (see lineIdleEndsFrame): whatever is held is given up, as
    // truncated (or as a whole frame with the wrong length byte).
    std::vector<ParseEvent> lineIdle();
    // Bytes not settled yet: held for the rest of a frame (never more than a frame and one read;
    // only their count for noise).
    qsizetype pending() const { return buffer_.size() + (openReject_ ? openReject_->size : 0); }

  private:
    bool step(std::vector<ParseEvent>& out);
    // Gives up the first `drop` bytes. Unless the frame's end is known (its length byte was
    // right for its command), noise up to the next start belongs to this reject.
    void reject(std::vector<ParseEvent>& out, RejectReason reason, qsizetype drop,
                bool endKnown = false);
    // Takes the noise up to the next start into the open reject; false while it may go on.
    bool takeNoise(std::vector<ParseEvent>& out);
    RejectReason cutShortReason(qsizetype nextStart) const;
    // The end of the frame held when it was cut short: the first start after its header.
    qsizetype cutEnd() const;

    QByteArray buffer_;
    // The reject that noise still joins; given out when the next start comes.
    std::optional<ParseEvent> openReject_;
    // Set while lineIdle() settles what is held.
    bool idle_ = false;
};

// The frame length a command may carry; 0 for an unknown command or a length that does not fit.
int expectedFrameSize(std::uint8_t command, std::uint8_t length);

// How long the line stays quiet before a partly received frame is given up. A frame leaves the
// host in one write and its longest form, 42 bytes, takes about 11 ms at 38400 baud; the host
// waits 100 ms between frames. 50 ms is over four times a whole frame's time on the line, so a
// frame still arriving is never cut, and half the host's gap, so a truncated frame is settled
// before the next frame comes.
constexpr std::chrono::milliseconds kLineIdleGap{50};
// Whether a quiet line ends the partial frame held in `buffered` bytes.
constexpr bool lineIdleEndsFrame(qsizetype buffered, std::chrono::milliseconds sinceLastByte) {
    return buffered > 0 && sinceLastByte >= kLineIdleGap;
}

}  // namespace tavlo
