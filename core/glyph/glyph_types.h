#pragma once

#include "common/sign_geometry.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

namespace tavlo {

// A glyph drawn row by row, `Height` dots high (the sign's cell height unless another model is
// named) and `Width` dots wide: Width / 8 bytes a row, bit 7 of a row's first byte its leftmost
// dot, 1 = ink. The font files store glyphs in exactly these bytes, and the rasteriser draws into
// them. Both sizes are template arguments so that a cell's bytes stay a fixed array on the hot
// paths (drawing, encoding, comparing) whatever the model.
template <int Width, int Height = kSignGeometry.cellHeight>
class DotRows {
  public:
    static_assert(Width > 0 && Width % 8 == 0 && Height > 0);
    static constexpr int kRows = Height;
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

// The drawings of a full and a half cell of the sign model `G`.
template <const SignGeometry& G>
using FullRowsOf = DotRows<G.fullCellWidth, G.cellHeight>;
template <const SignGeometry& G>
using HalfRowsOf = DotRows<G.halfCellWidth, G.cellHeight>;

// A full cell's drawing on the sign there is: row r in bytes 2r and 2r + 1.
using RowBitmap = FullRowsOf<kSignGeometry>;
// A half cell's drawing: one byte a row.
using HalfRowBitmap = HalfRowsOf<kSignGeometry>;
static_assert(sizeof(RowBitmap) == kSignGeometry.fullCellBytes() &&
              sizeof(HalfRowBitmap) == kSignGeometry.halfCellBytes());

// A cell as the sign stores it: whole bytes a column (two for a 16-dot cell), top dot in bit 7
// of the column's first byte, 0 = lit (cell_encoding.h reads and writes them).
template <int Width, int Height = kSignGeometry.cellHeight>
using ColumnBytes =
    std::array<std::uint8_t, static_cast<std::size_t>(Width* SignGeometry::columnBytesFor(Height))>;
using ColumnGlyph = ColumnBytes<kSignGeometry.fullCellWidth>;
using HalfColumnGlyph = ColumnBytes<kSignGeometry.halfCellWidth>;

}  // namespace tavlo
