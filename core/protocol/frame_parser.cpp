/*
 * Cuts a byte stream that arrives in arbitrary pieces into checked frames. feed() appends to a
 * buffer kept between calls, then tests its front in stages: start bytes, command, length,
 * trailer, check byte. A front that is still too short waits for the next call, a good frame is
 * removed whole, and a bad one loses its first byte so that the search goes on inside it.
 */
#include "frame_parser.h"

#include "command_packet.h"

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
    }
    return "?";
}

// The length byte counts the body and the trailer, so adding the header gives the whole frame.
// Callers take 0 as a refusal, not as a size.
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

bool isKnownCommand(std::uint8_t c) {
    return c == command::kDownload || c == command::kDisplaySettings || c == command::kClockSet;
}

// Does the buffer start with (a prefix of) CC 00 01?
bool startsLikeFrame(const QByteArray& b) {
    static const char kSync[] = {static_cast<char>(kStartByte), 0x00, 0x01};
    // A buffer shorter than three bytes passes if what it has matches, so a lone CC at the end of
    // a chunk is kept until more arrives.
    for (qsizetype i = 0; i < b.size() && i < 3; ++i) {
        if (b[i] != kSync[i]) return false;
    }
    return true;
}

qsizetype nextStart(const QByteArray& b, qsizetype from) {
    for (qsizetype i = from; i < b.size(); ++i) {
        if (startsLikeFrame(b.mid(i, 3))) return i;
    }
    // With no start found, the whole buffer counts as garbage.
    return b.size();
}

}  // namespace

void FrameParser::reject(std::vector<ParseEvent>& out, RejectReason reason, qsizetype drop) {
    ParseEvent ev;
    ev.reason = reason;
    ev.rejected = buffer_.left(drop);
    out.push_back(ev);
    buffer_.remove(0, drop);
    resyncing_ = true;
}

std::vector<ParseEvent> FrameParser::feed(QByteArrayView bytes) {
    std::vector<ParseEvent> out;
    buffer_.append(bytes.data(), bytes.size());
    while (!buffer_.isEmpty()) {
        if (!startsLikeFrame(buffer_)) {
            // Searching from 1 drops at least one byte, so the loop moves forward.
            const qsizetype start = nextStart(buffer_, 1);
            if (resyncing_) {
                // These bytes are the rest of something already reported. After a wrong check
                // byte, for example, reject() removes the CC, and what follows up to the next
                // start goes without another event.
                buffer_.remove(0, start);
            } else {
                reject(out, RejectReason::WrongStart, start);
            }
            continue;
        }
        if (buffer_.size() < kHeaderSize) break;
        const auto commandCode = static_cast<std::uint8_t>(buffer_[3]);
        const auto length = static_cast<std::uint8_t>(buffer_[4]);
        if (!isKnownCommand(commandCode)) {
            // Only one byte goes, since the real next frame may begin within the bytes this false
            // start would claim.
            reject(out, RejectReason::UnknownCommand, 1);
            continue;
        }
        const int size = expectedFrameSize(commandCode, length);
        if (size == 0) {
            reject(out, RejectReason::WrongLength, 1);
            continue;
        }
        // A frame cut short waits here too, and the bytes of the next one fill it up; when it then
        // fails a check below, the search finds that next frame still in the buffer.
        if (buffer_.size() < size) break;
        const QByteArray frame = buffer_.left(size);
        if (frame[size - 3] != 0 || frame[size - 2] != 0) {
            reject(out, RejectReason::WrongTrailer, 1);
            continue;
        }
        // The check byte is included, so an intact frame gives 0.
        if (xorOf(frame) != 0) {
            reject(out, RejectReason::WrongCheck, 1);
            continue;
        }
        ParseEvent ev;
        ev.ok = true;
        ev.frame.command = commandCode;
        ev.frame.body = frame.mid(kHeaderSize, size - kHeaderSize - kTrailerSize);
        ev.frame.raw = frame;
        out.push_back(ev);
        buffer_.remove(0, size);
        // Garbage after a good frame is a new fault and gets its own event.
        resyncing_ = false;
    }
    return out;
}

}  // namespace tavlo
