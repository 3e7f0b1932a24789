#pragma once

#include "glyph_types.h"

namespace tavlo {

// The sign stores a cell column by column with a lit dot as a 0 bit; the glyph sources produce
// rows with ink as a 1 bit. These turn one into the other; they depend on nothing but the bytes.

// 32 row bytes -> the sign's full cell: dot (r, c) is bit 7 - (r mod 8) of byte 2c + (r div 8),
// 0 when the dot is ink.
ColumnGlyph encodeFullCell(const RowBitmap& rows);
// 16 row bytes of an 8-dot-wide glyph -> the sign's half cell, the same layout for columns 0..7.
HalfColumnGlyph encodeHalfCell(const HalfRowBitmap& rows);
// The left byte of every row (bytes 0, 2, ..., 30): what a half-width character keeps of a
// 16-dot-wide drawing.
HalfRowBitmap leftHalfOf(const RowBitmap& rows);

// Which characters get a 16-dot-wide cell, by their ANSI code (code_page.h).
// System-font edition: double-byte characters and every "?" (63), including the characters the
// code page cannot represent, which are still drawn as themselves.
bool isFullWidth204(int ansiCode);
// Font-file edition: double-byte characters only; a "?" is the question mark of the 8-dot font.
bool isFullWidth203(int ansiCode);

}  // namespace tavlo
