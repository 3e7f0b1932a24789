#pragma once

// clang-format off
// The frames the sign understands. Every message to the sign is one CommandPacket:
//
//   offset       size        value    meaning
//   0            1           0xCC     start byte
//   1            1           0x00     fixed
//   2            1           0x01     fixed
//   3            1           command  0x89 download, 0x8C display settings, 0x62 clock set
//   4            1           length   bytes after this one, check byte included
//                                     (the frame is length + 5 bytes)
//   5            length - 3  body     command-specific, below
//   length + 2   2           00 00    two zero bytes
//   length + 4   1           check    XOR of every byte before it: a whole frame XORs to 0
//
// Bodies:
//   command          length  frame  body
//   0x89 full cell   0x25    42     address high, address low, 32 glyph bytes (ColumnGlyph)
//   0x89 half cell   0x15    26     address high, address low, 16 glyph bytes (HalfColumnGlyph)
//   0x8C             0x06    11     0x01, speed 1..99 (plain binary, not BCD),
//                                   clock shown 0x02 / hidden 0x01
//   0x62             0x0A    15     year % 100, month, day, hour, minute, second (each BCD),
//                                   weekday Monday 1 .. Sunday 7
//
// Example: speed 10 with the clock shown is CC 00 01 8C 06 01 0A 02 00 00 4E.
// clang-format on

#include "common/sign_geometry.h"

#include <QByteArray>

#include <array>
#include <cstdint>
#include <span>

namespace tavlo {

using CommandPacket = QByteArray;

namespace command {
constexpr std::uint8_t kDownload = 0x89;
constexpr std::uint8_t kDisplaySettings = 0x8C;
constexpr std::uint8_t kClockSet = 0x62;
}  // namespace command

constexpr std::uint8_t kStartByte = 0xCC;
constexpr int kHeaderSize = 5;   // start, two fixed bytes, command, length
constexpr int kTrailerSize = 3;  // two zero bytes, check byte
constexpr int kFullCellBytes = kSignGeometry.fullCellBytes();
constexpr int kHalfCellBytes = kSignGeometry.halfCellBytes();
// A cell's frame: header, the two address bytes, the glyph, trailer (42 and 26 bytes).
constexpr int kFullCellFrameSize = kHeaderSize + 2 + kFullCellBytes + kTrailerSize;
constexpr int kHalfCellFrameSize = kHeaderSize + 2 + kHalfCellBytes + kTrailerSize;
static_assert(kFullCellFrameSize == 42 && kHalfCellFrameSize == 26);

// Builds one frame around a command-specific body: zero-filled buffer of the exact size, header,
// body, the zero bytes left as they are, check byte last.
CommandPacket buildFrame(std::uint8_t commandCode, std::span<const std::uint8_t> body);

// XOR of every byte; 0 for every well-formed frame.
std::uint8_t xorOf(const QByteArray& bytes);

// Character download of one cell of the sign model `geometry` to a store address: the address in
// the model's byte order, then the cell's column bytes (a half or a full cell of the model).
CommandPacket cellPacket(int address, std::span<const std::uint8_t> glyph,
                         const SignGeometry& geometry = kSignGeometry);
// The same for the sign there is, a full and a half cell.
CommandPacket fullCellPacket(std::uint16_t address,
                             std::span<const std::uint8_t, kFullCellBytes> glyph);
CommandPacket halfCellPacket(std::uint16_t address,
                             std::span<const std::uint8_t, kHalfCellBytes> glyph);

struct DisplaySettings {
    int speed = 10;         // kSignGeometry.holdsSpeed: 1..99
    bool showClock = true;  // the sign shows its clock
};
CommandPacket displaySettingsPacket(const DisplaySettings& settings);

// A local date and time as the clock set frame carries it.
struct SignDateTime {
    int year = 2000;  // four digits
    int month = 1;    // 1..12
    int day = 1;      // 1..31
    int hour = 0;     // 0..23
    int minute = 0;   // 0..59
    int second = 0;   // 0..59
    int weekday = 1;  // Monday 1 .. Sunday 7
};
CommandPacket clockSetPacket(const SignDateTime& when);

// Two decimal digits as the hexadecimal digits of one byte: 25 -> 0x25.
std::uint8_t toBcd(int value);
int fromBcd(std::uint8_t byte);

}  // namespace tavlo
