#pragma once

#include "glyph/glyph_types.h"

#include <span>

namespace tavlo {

// The sign stores a cell column by column with a lit dot as a 0 bit; the glyph sources produce
// rows with ink as a 1 bit. These turn one into the other; they depend on nothing but the bytes.

// The sign's columns of a cell `Width` dots wide: dot (r, c) is bit 7 - (r mod 8) of byte
// 2c + (r div 8), 0 when the dot is ink. 32 bytes for a full cell, 16 for a half cell.
template <int Width>
std::array<std::uint8_t, 2 * Width> encodeColumns(const DotRows<Width>& rows);
inline ColumnGlyph encodeFullCell(const RowBitmap& rows) {
    return encodeColumns(rows);
}
inline HalfColumnGlyph encodeHalfCell(const HalfRowBitmap& rows) {
    return encodeColumns(rows);
}
// Whether dot (row, column) is lit in a cell's column bytes as the sign stores them; a column
// beyond the bytes (the right half of a half cell) is dark.
bool columnDotLit(std::span<const std::uint8_t> columns, int row, int column);

// The left 8 columns of every row: what a half-width character keeps of a 16-dot-wide drawing.
HalfRowBitmap leftHalfOf(const RowBitmap& rows);

// The two rules for which characters get a full-width cell, by their ANSI code (code_page.h); each
// glyph source names its own (GlyphSource::isFullWidth).
// A drawn glyph: double-byte characters and every "?" (63), including the characters the code
// page cannot represent, which are still drawn as themselves (the system fonts).
bool isDoubleByteOrQuestionMark(int ansiCode);
// A glyph read by its code: double-byte characters only; a "?" is the question mark of the
// 8-dot font (the font files).
bool isDoubleByte(int ansiCode);

}  // namespace tavlo
