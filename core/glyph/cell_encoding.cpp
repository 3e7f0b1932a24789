#include "glyph/cell_encoding.h"

#include <cstddef>

namespace tavlo {

namespace {

// Where dot (r, c) lies in the sign's column bytes.
constexpr std::size_t columnByte(int r, int c) {
    return static_cast<std::size_t>(2 * c + r / 8);
}
constexpr std::uint8_t columnBit(int r) {
    return static_cast<std::uint8_t>(0x80 >> (r % 8));
}

}  // namespace

template <int Width>
std::array<std::uint8_t, 2 * Width> encodeColumns(const DotRows<Width>& rows) {
    // Set the bit of every ink dot, then complement: the sign wants 0 for a lit dot.
    std::array<std::uint8_t, 2 * Width> out{};
    for (int c = 0; c < Width; ++c) {
        for (int r = 0; r < DotRows<Width>::kRows; ++r) {
            if (rows.ink(r, c)) out[columnByte(r, c)] |= columnBit(r);
        }
    }
    for (std::uint8_t& b : out) b = static_cast<std::uint8_t>(~b);
    return out;
}

template std::array<std::uint8_t, 32> encodeColumns<16>(const RowBitmap& rows);
template std::array<std::uint8_t, 16> encodeColumns<8>(const HalfRowBitmap& rows);

bool columnDotLit(std::span<const std::uint8_t> columns, int row, int column) {
    const std::size_t index = columnByte(row, column);
    return index < columns.size() && (columns[index] & columnBit(row)) == 0;
}

HalfRowBitmap leftHalfOf(const RowBitmap& rows) {
    HalfRowBitmap out;
    for (int r = 0; r < HalfRowBitmap::kRows; ++r) {
        for (int c = 0; c < HalfRowBitmap::kColumns; ++c) {
            if (rows.ink(r, c)) out.set(r, c);
        }
    }
    return out;
}

bool isDoubleByteOrQuestionMark(int ansiCode) {
    return ansiCode < 0 || ansiCode == '?';
}

bool isDoubleByte(int ansiCode) {
    return ansiCode < 0;
}

}  // namespace tavlo
