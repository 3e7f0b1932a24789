#pragma once

#include "protocol/command_packet.h"
#include "protocol/network_line.h"
#include "protocol/pacer.h"
#include "protocol/serial_error.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <array>
#include <vector>

namespace tavlo::test {

// Glyphs full of the bytes telnet treats specially: 0xFF (IAC) and CR NUL.
inline std::vector<CommandPacket> testFrames(int count) {
    std::vector<CommandPacket> frames;
    for (int i = 0; i < count; ++i) {
        std::array<std::uint8_t, 32> glyph{};
        for (std::size_t b = 0; b < glyph.size(); ++b)
            glyph[b] = b % 4 == 0 ? 0xFF : b % 4 == 1 ? 0x0D : b % 4 == 2 ? 0x00 : std::uint8_t(i);
        frames.push_back(fullCellPacket(static_cast<std::uint16_t>(0x0100 + 32 * i), glyph));
    }
    return frames;
}

// Sends each frame as the transmission does: the next one 0.1 s after the peer had the last
// one. Returns when each was found acknowledged (ms since the first write).
inline std::vector<double> sendPaced(NetworkLine& line, const std::vector<CommandPacket>& frames,
                                     Pacer& pacer) {
    std::vector<double> acked;
    QElapsedTimer clock;
    clock.start();
    QElapsedTimer sinceAck;
    for (const CommandPacket& f : frames) {
        if (sinceAck.isValid()) pacer.waitUntilElapsed(sinceAck, Pacer::kFrameGapMs * 1000000LL);
        line.write(f);
        const bool had = pacer.waitUntil(
            [&line] {
                line.handOff();
                return line.bytesNotSent() == 0;
            },
            NetworkLine::kAckBoundMs);
        if (!had) {
            // Closing says which it was: the connection lost (with the system's reason), or
            // bytes left unacknowledged.
            line.close();
            throw SerialError(serial_error::kLineStalled, line.devicePath());
        }
        sinceAck.start();
        acked.push_back(clock.nsecsElapsed() / 1e6);
    }
    return acked;
}

inline void settle(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

inline LineSettings line38400() {
    LineSettings s;
    parseLineSettings(QStringLiteral("38400,N,8,1"), &s);
    return s;
}

}  // namespace tavlo::test
