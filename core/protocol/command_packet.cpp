/*
 * Builds the byte frames sent to the sign. Each packet function lays out its command's body and
 * passes it to buildFrame, which alone adds the header, the zero bytes and the check byte. Cells
 * take one path: the fixed-size full and half versions go through cellPacket with the default
 * geometry.
 */
#include "protocol/command_packet.h"

#include <algorithm>
#include <vector>

namespace tavlo {

CommandPacket buildFrame(std::uint8_t commandCode, std::span<const std::uint8_t> body) {
    // The length travels in one byte, so a body may have at most 252 bytes. A full cell's 34 bytes
    // give 37 (0x25) and a frame of 42.
    const int length = static_cast<int>(body.size()) + kTrailerSize;
    CommandPacket frame(kHeaderSize + length, '\0');
    frame[0] = static_cast<char>(kStartByte);
    frame[1] = 0x00;
    frame[2] = 0x01;
    frame[3] = static_cast<char>(commandCode);
    frame[4] = static_cast<char>(length);
    for (std::size_t i = 0; i < body.size(); ++i) {
        frame[kHeaderSize + static_cast<int>(i)] = static_cast<char>(body[i]);
    }
    // The check covers the length and the body, so it is computed once they are in place; changing
    // a byte afterwards would make it stale.
    frame[frame.size() - 1] = static_cast<char>(xorOf(frame.left(frame.size() - 1)));
    return frame;
}

std::uint8_t xorOf(const QByteArray& bytes) {
    std::uint8_t check = 0;
    for (char b : bytes) check ^= static_cast<std::uint8_t>(b);
    return check;
}

CommandPacket cellPacket(int address, std::span<const std::uint8_t> glyph,
                         const SignGeometry& geometry) {
    std::vector<std::uint8_t> body(glyph.size() + 2);
    const std::array<std::uint8_t, 2> at = geometry.addressBytes(address);
    body[0] = at[0];
    body[1] = at[1];
    std::copy(glyph.begin(), glyph.end(), body.begin() + 2);
    return buildFrame(command::kDownload, body);
}

CommandPacket fullCellPacket(std::uint16_t address,
                             std::span<const std::uint8_t, kFullCellBytes> glyph) {
    return cellPacket(address, glyph);
}

CommandPacket halfCellPacket(std::uint16_t address,
                             std::span<const std::uint8_t, kHalfCellBytes> glyph) {
    return cellPacket(address, glyph);
}

CommandPacket displaySettingsPacket(const DisplaySettings& settings) {
    // The speed is cast as it comes, so the caller keeps it in 1..99.
    const std::array<std::uint8_t, 3> body{
        0x01, static_cast<std::uint8_t>(settings.speed),
        static_cast<std::uint8_t>(settings.showClock ? 0x02 : 0x01)};
    return buildFrame(command::kDisplaySettings, body);
}

// Only the last two decimal digits survive: 125 gives 2 * 16 + 5 = 0x25, the same as 25.
std::uint8_t toBcd(int value) {
    // The decimal text of the value read as a hexadecimal number.
    const int v = value % 100;
    return static_cast<std::uint8_t>((v / 10) * 16 + v % 10);
}

// Undoes toBcd for 0..99: 0x25 gives 2 * 10 + 5 = 25. The digits are not checked, so 0x1F also
// gives 25.
int fromBcd(std::uint8_t byte) {
    return (byte >> 4) * 10 + (byte & 0x0F);
}

// The century is dropped: 2031 is sent as 0x31. The weekday needs no toBcd, as 1..7 are the same
// in both forms.
CommandPacket clockSetPacket(const SignDateTime& when) {
    const std::array<std::uint8_t, 7> body{toBcd(when.year % 100),
                                           toBcd(when.month),
                                           toBcd(when.day),
                                           toBcd(when.hour),
                                           toBcd(when.minute),
                                           toBcd(when.second),
                                           static_cast<std::uint8_t>(when.weekday)};
    return buildFrame(command::kClockSet, body);
}

}  // namespace tavlo
