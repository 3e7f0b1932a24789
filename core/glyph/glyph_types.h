#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

namespace tavlo {

// A glyph drawn row by row, 16 dots high and `Width` dots wide: Width / 8 bytes a row, bit 7 of
// a row's first byte its leftmost dot, 1 = ink. The font files store glyphs in exactly these
// bytes, and the rasteriser draws into them.
template <int Width>
class DotRows {
  public:
    static_assert(Width == 8 || Width == 16);
    static constexpr int kRows = 16;
    static constexpr int kColumns = Width;
    static constexpr int kBytesPerRow = Width / 8;
    using Bytes = std::array<std::uint8_t, static_cast<std::size_t>(kRows* kBytesPerRow)>;

    constexpr DotRows() = default;
    constexpr explicit DotRows(const Bytes& bytes) : bytes_(bytes) {}

    constexpr bool ink(int r, int c) const { return (bytes_[index(r, c)] & mask(c)) != 0; }
    constexpr void set(int r, int c) { bytes_[index(r, c)] |= mask(c); }
    constexpr void clear(int r, int c) {
        bytes_[index(r, c)] &= static_cast<std::uint8_t>(~mask(c));
    }

    constexpr int inkCount() const {
        int n = 0;
        for (std::uint8_t b : bytes_) n += std::popcount(b);
        return n;
    }

    // The bytes as they are stored, for reading and writing font records.
    constexpr const Bytes& bytes() const { return bytes_; }
    constexpr Bytes& bytes() { return bytes_; }

    constexpr bool operator==(const DotRows&) const = default;

  private:
    static constexpr std::size_t index(int r, int c) {
        return static_cast<std::size_t>(r * kBytesPerRow + c / 8);
    }
    static constexpr std::uint8_t mask(int c) { return static_cast<std::uint8_t>(0x80 >> (c % 8)); }

    Bytes bytes_{};
};

// A full cell's drawing: row r in bytes 2r and 2r + 1.
using RowBitmap = DotRows<16>;
// A half cell's drawing: one byte a row.
using HalfRowBitmap = DotRows<8>;
static_assert(sizeof(RowBitmap) == 32 && sizeof(HalfRowBitmap) == 16);

// A cell as the sign stores it: two bytes a column, top dot in bit 7 of the column's first
// byte, 0 = lit. 16 columns for a full cell, 8 for a half cell (cell_encoding.h reads and
// writes them).
using ColumnGlyph = std::array<std::uint8_t, 32>;
using HalfColumnGlyph = std::array<std::uint8_t, 16>;

}  // namespace tavlo
