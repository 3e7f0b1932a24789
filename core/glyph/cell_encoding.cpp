/*
 * Reads single dots back from stored column bytes and sorts ANSI codes by sign.
 */
#include "glyph/cell_encoding.h"

namespace tavlo {

bool columnDotLit(std::span<const std::uint8_t> columns, int row, int column, int height) {
    // At height 16, row 10 of column 3 is byte 7, mask 0x20.
    const std::size_t index = columnByte(row, column, height);
    return index < columns.size() && (columns[index] & columnBit(row)) == 0;
}

bool isDoubleByteOrQuestionMark(int ansiCode) {
    return ansiCode < 0 || ansiCode == '?';
}

bool isDoubleByte(int ansiCode) {
    return ansiCode < 0;
}

}  // namespace tavlo
