/*
 * Draws a character with the current controls into the row buffer, then encodes that buffer at the
 * width its ANSI code calls for.
 */
#include "glyph/word_buffers.h"

#include "glyph/cell_encoding.h"
#include "glyph/code_page.h"

namespace tavlo {

void SystemRasteriser::makeword(char32_t ch) {
    rowBitmap_ = drawCharacter(ch, readTypography(controls_), slot_);
}

void SystemRasteriser::loadword(char32_t ch) {
    const int code = ansiCode(ch);
    // If this throws, both encoded buffers stay as they were.
    makeword(ch);
    if (isDoubleByteOrQuestionMark(code)) {
        columnGlyph_ = encodeFullCell(rowBitmap_);
    } else {
        halfColumnGlyph_ = encodeHalfCell(leftHalfOf(rowBitmap_));
    }
}

}  // namespace tavlo
