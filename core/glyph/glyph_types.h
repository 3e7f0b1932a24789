#pragma once

#include <array>
#include <cstdint>

namespace tavlo {

// A 16 x 16 dot image row by row: row r in bytes 2r and 2r + 1, bit 7 of byte 2r the leftmost
// dot, 1 = ink.
using RowBitmap = std::array<std::uint8_t, 32>;
// Eight dots wide, one byte a row, bit 7 the leftmost dot, 1 = ink.
using HalfRowBitmap = std::array<std::uint8_t, 16>;
// A cell as the sign stores it: two bytes a column, top dot in bit 7 of the column's first
// byte, 0 = lit. 16 columns for a full cell, 8 for a half cell.
using ColumnGlyph = std::array<std::uint8_t, 32>;
using HalfColumnGlyph = std::array<std::uint8_t, 16>;

}  // namespace tavlo
