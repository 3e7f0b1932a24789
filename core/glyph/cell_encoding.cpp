#include "cell_encoding.h"

#include <cstddef>

namespace tavlo {

namespace {

bool rowInk(const RowBitmap& rows, int r, int c) {
    const std::uint8_t byte = rows[static_cast<std::size_t>(2 * r + c / 8)];
    return (byte & (0x80 >> (c % 8))) != 0;
}

}  // namespace

ColumnGlyph encodeFullCell(const RowBitmap& rows) {
    // Set the bit of every ink dot, then complement: the sign wants 0 for a lit dot.
    ColumnGlyph out{};
    for (int c = 0; c < 16; ++c) {
        for (int r = 0; r < 16; ++r) {
            if (rowInk(rows, r, c))
                out[static_cast<std::size_t>(2 * c + r / 8)] |=
                    static_cast<std::uint8_t>(0x80 >> (r % 8));
        }
    }
    for (std::uint8_t& b : out) b = static_cast<std::uint8_t>(~b);
    return out;
}

HalfColumnGlyph encodeHalfCell(const HalfRowBitmap& rows) {
    HalfColumnGlyph out{};
    for (int c = 0; c < 8; ++c) {
        for (int r = 0; r < 16; ++r) {
            if (rows[static_cast<std::size_t>(r)] & (0x80 >> c)) {
                out[static_cast<std::size_t>(2 * c + r / 8)] |=
                    static_cast<std::uint8_t>(0x80 >> (r % 8));
            }
        }
    }
    for (std::uint8_t& b : out) b = static_cast<std::uint8_t>(~b);
    return out;
}

HalfRowBitmap leftHalfOf(const RowBitmap& rows) {
    HalfRowBitmap out{};
    for (std::size_t r = 0; r < out.size(); ++r) out[r] = rows[2 * r];
    return out;
}

bool isFullWidth204(int ansiCode) {
    return ansiCode < 0 || ansiCode == '?';
}

bool isFullWidth203(int ansiCode) {
    return ansiCode < 0;
}

}  // namespace tavlo
