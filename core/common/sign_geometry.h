#pragma once

#include <array>
#include <cstdint>

namespace tavlo {

// What a sign model is, as one value: the height of its cells in dots, the widths of a full and
// a half cell, the bytes a cell takes in its store (two bytes a column for a 16-dot cell), where
// its glyph store starts and ends, the byte order of a store address in a frame, the speeds it
// takes and its serial line. Code that needs any of these reads them from a value of this type
// (kSignGeometry for the sign there is), so that another model of sign is another value.
struct SignGeometry {
    int cellHeight = 16;     // dots a cell is high
    int fullCellWidth = 16;  // dots a full-width cell is wide
    int halfCellWidth = 8;   // dots a half-width cell is wide
    int firstGlyphAddress = 0x0100;
    int storeEnd = 0x10000;        // one past the last byte of the store
    bool addressHighFirst = true;  // a frame carries a store address high byte first
    int slowestSpeed = 1;
    int fastestSpeed = 99;
    int baudRate = 38400;
    int dataBits = 8;
    char parity = 'N';
    int stopBits = 1;

    // Bytes of one column: one bit a dot, whole bytes.
    static constexpr int columnBytesFor(int height) { return (height + 7) / 8; }
    constexpr int columnBytes() const { return columnBytesFor(cellHeight); }
    constexpr int fullCellBytes() const { return fullCellWidth * columnBytes(); }
    constexpr int halfCellBytes() const { return halfCellWidth * columnBytes(); }
    constexpr int storeBytes() const { return storeEnd - firstGlyphAddress; }
    constexpr bool fitsInStore(int address, int bytes) const { return address + bytes <= storeEnd; }
    constexpr bool holdsSpeed(int speed) const {
        return speed >= slowestSpeed && speed <= fastestSpeed;
    }

    // The two bytes a frame carries for store address `address`, first one first; and the
    // address two such bytes name.
    constexpr std::array<std::uint8_t, 2> addressBytes(int address) const {
        const auto high = static_cast<std::uint8_t>((address >> 8) & 0xFF);
        const auto low = static_cast<std::uint8_t>(address & 0xFF);
        return addressHighFirst ? std::array<std::uint8_t, 2>{high, low}
                                : std::array<std::uint8_t, 2>{low, high};
    }
    constexpr int addressFrom(std::uint8_t first, std::uint8_t second) const {
        return addressHighFirst ? first * 256 + second : second * 256 + first;
    }
};

// The sign this system loads: 16-dot cells, a 64 KiB store from 0x0100, speeds 1..99, 38400 8N1.
inline constexpr SignGeometry kSignGeometry{};
static_assert(kSignGeometry.fullCellBytes() == 32 && kSignGeometry.halfCellBytes() == 16);
static_assert(kSignGeometry.storeBytes() == 65280);
static_assert(kSignGeometry.fullCellWidth == 2 * kSignGeometry.halfCellWidth);
static_assert(kSignGeometry.addressFrom(kSignGeometry.addressBytes(0x1234)[0],
                                        kSignGeometry.addressBytes(0x1234)[1]) == 0x1234);

}  // namespace tavlo
