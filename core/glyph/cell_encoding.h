#pragma once

#include "glyph/glyph_types.h"

#include <cstddef>
#include <span>

namespace tavlo {

// The sign stores a cell column by column with a lit dot as a 0 bit; the glyph sources produce
// rows with ink as a 1 bit. These turn one into the other; they depend on nothing but the bytes.

// Where dot (r, c) lies in the column bytes of a cell `height` dots high: column c takes
// columnBytesFor(height) bytes, row r in its byte r div 8, bit 7 - (r mod 8).
constexpr std::size_t columnByte(int r, int c, int height) {
    return static_cast<std::size_t>(c * SignGeometry::columnBytesFor(height) + r / 8);
}
constexpr std::uint8_t columnBit(int r) {
    return static_cast<std::uint8_t>(0x80 >> (r % 8));
}

// The sign's columns of a cell `Width` dots wide and `Height` high: dot (r, c) at
// columnByte(r, c, Height), bit columnBit(r), 0 when the dot is ink. For the sign there is
// (16 dots high) 32 bytes a full cell, 16 a half cell. Inline: the download and the previews
// encode every cell they show.
template <int Width, int Height>
constexpr ColumnBytes<Width, Height> encodeColumns(const DotRows<Width, Height>& rows) {
    // Set the bit of every ink dot, then complement: the sign wants 0 for a lit dot.
    ColumnBytes<Width, Height> out{};
    for (int c = 0; c < Width; ++c) {
        for (int r = 0; r < Height; ++r) {
            if (rows.ink(r, c)) out[columnByte(r, c, Height)] |= columnBit(r);
        }
    }
    for (std::uint8_t& b : out) b = static_cast<std::uint8_t>(~b);
    return out;
}
inline ColumnGlyph encodeFullCell(const RowBitmap& rows) {
    return encodeColumns(rows);
}
inline HalfColumnGlyph encodeHalfCell(const HalfRowBitmap& rows) {
    return encodeColumns(rows);
}
// Whether dot (row, column) is lit in a cell's column bytes as a sign `height` dots high stores
// them; a column beyond the bytes (the right half of a half cell) is dark.
bool columnDotLit(std::span<const std::uint8_t> columns, int row, int column,
                  int height = kSignGeometry.cellHeight);

// The left half of every row: what a half-width character keeps of a full-width drawing (a
// half cell is half a full cell wide, so that a digit pair fills one full cell).
template <int Width, int Height>
DotRows<Width / 2, Height> leftHalfOf(const DotRows<Width, Height>& rows) {
    DotRows<Width / 2, Height> out;
    for (int r = 0; r < Height; ++r) {
        for (int c = 0; c < Width / 2; ++c) {
            if (rows.ink(r, c)) out.set(r, c);
        }
    }
    return out;
}

// The two rules for which characters get a full-width cell, by their ANSI code (code_page.h); each
// glyph source names its own (GlyphSource::isFullWidth).
// A drawn glyph: double-byte characters and every "?" (63), including the characters the code
// page cannot represent, which are still drawn as themselves (the system fonts).
bool isDoubleByteOrQuestionMark(int ansiCode);
// A glyph read by its code: double-byte characters only; a "?" is the question mark of the
// 8-dot font (the font files).
bool isDoubleByte(int ansiCode);

}  // namespace tavlo
