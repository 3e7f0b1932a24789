#pragma once

#include "glyph_types.h"

namespace tavlo {

// Row-by-row ink bitmaps (1 = ink) turned into the sign's column layout (0 = lit): dot (r, c)
// is bit 7 - (r % 8) of byte 2c + (r / 8).
ColumnGlyph encodeFullCell(const RowBitmap& rows);
HalfColumnGlyph encodeHalfCell(const HalfRowBitmap& rows);

}  // namespace tavlo
