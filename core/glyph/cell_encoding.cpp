#include "cell_encoding.h"

namespace tavlo {

namespace {

// Sets the ink bits column by column, then complements: the sign lights a dot for a 0 bit.
template <typename Out>
Out encodeColumns(int columns, auto&& ink) {
    Out out{};
    for (int c = 0; c < columns; ++c) {
        for (int r = 0; r < 16; ++r) {
            if (ink(r, c)) out[2 * c + r / 8] |= static_cast<std::uint8_t>(0x80 >> (r % 8));
        }
    }
    for (auto& byte : out) byte = static_cast<std::uint8_t>(~byte);
    return out;
}

}  // namespace

ColumnGlyph encodeFullCell(const RowBitmap& rows) {
    return encodeColumns<ColumnGlyph>(
        16, [&](int r, int c) { return (rows[2 * r + c / 8] & (0x80 >> (c % 8))) != 0; });
}

HalfColumnGlyph encodeHalfCell(const HalfRowBitmap& rows) {
    return encodeColumns<HalfColumnGlyph>(
        8, [&](int r, int c) { return (rows[r] & (0x80 >> c)) != 0; });
}

}  // namespace tavlo
