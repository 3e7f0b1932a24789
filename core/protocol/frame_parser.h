#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <cstdint>
#include <vector>

namespace tavlo {

enum class RejectReason {
    WrongStart,      // bytes that do not begin with CC 00 01
    UnknownCommand,  // a command code the sign does not know
    WrongLength,     // a length byte that does not fit the command
    WrongTrailer,    // the two bytes before the check byte are not 00 00
    WrongCheck,      // the frame does not XOR to 0
};
const char* rejectReasonName(RejectReason reason);

struct DecodedFrame {
    std::uint8_t command = 0;
    QByteArray body;  // between the length byte and the two zero bytes
    QByteArray raw;   // the whole frame as received
};

struct ParseEvent {
    bool ok = false;
    DecodedFrame frame;     // when ok
    RejectReason reason{};  // when not ok
    QByteArray rejected;    // the bytes given up on (for a log)
};

// Splits the byte stream from the host into frames. A bad frame is rejected and counted, and the
// parser finds the start of the next one, so one damaged frame never costs the frames after it.
class FrameParser {
  public:
    std::vector<ParseEvent> feed(QByteArrayView bytes);
    // Bytes held while waiting for the rest of a frame.
    qsizetype pending() const { return buffer_.size(); }

  private:
    void reject(std::vector<ParseEvent>& out, RejectReason reason, qsizetype drop);

    QByteArray buffer_;
    // After a reject, the garbage up to the next start belongs to that reject.
    bool resyncing_ = false;
};

// The frame length a command may carry; 0 for an unknown command or a length that does not fit.
int expectedFrameSize(std::uint8_t command, std::uint8_t length);

}  // namespace tavlo
