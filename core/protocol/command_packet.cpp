#include "protocol/command_packet.h"

namespace tavlo {

CommandPacket buildFrame(std::uint8_t commandCode, std::span<const std::uint8_t> body) {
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
    frame[frame.size() - 1] = static_cast<char>(xorOf(frame.left(frame.size() - 1)));
    return frame;
}

std::uint8_t xorOf(const QByteArray& bytes) {
    std::uint8_t check = 0;
    for (char b : bytes) check ^= static_cast<std::uint8_t>(b);
    return check;
}

namespace {

template <std::size_t N>
CommandPacket cellPacket(std::uint16_t address, std::span<const std::uint8_t, N> glyph) {
    std::array<std::uint8_t, N + 2> body{};
    const std::array<std::uint8_t, 2> at = kSignGeometry.addressBytes(address);
    body[0] = at[0];
    body[1] = at[1];
    for (std::size_t i = 0; i < N; ++i) body[i + 2] = glyph[i];
    return buildFrame(command::kDownload, body);
}

}  // namespace

CommandPacket fullCellPacket(std::uint16_t address,
                             std::span<const std::uint8_t, kFullCellBytes> glyph) {
    return cellPacket<kFullCellBytes>(address, glyph);
}

CommandPacket halfCellPacket(std::uint16_t address,
                             std::span<const std::uint8_t, kHalfCellBytes> glyph) {
    return cellPacket<kHalfCellBytes>(address, glyph);
}

CommandPacket displaySettingsPacket(const DisplaySettings& settings) {
    const std::array<std::uint8_t, 3> body{
        0x01, static_cast<std::uint8_t>(settings.speed),
        static_cast<std::uint8_t>(settings.showClock ? 0x02 : 0x01)};
    return buildFrame(command::kDisplaySettings, body);
}

std::uint8_t toBcd(int value) {
    // The decimal text of the value read as a hexadecimal number.
    const int v = value % 100;
    return static_cast<std::uint8_t>((v / 10) * 16 + v % 10);
}

int fromBcd(std::uint8_t byte) {
    return (byte >> 4) * 10 + (byte & 0x0F);
}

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
