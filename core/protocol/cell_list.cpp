/*
 * Splits a text into the cells a download stores and yields the glyph bytes of each. cellList
 * starts at the model's first store address and asks cellAt for one cell at a time, moving the
 * address on by the cell's bytes and the index by its characters. A cell holds only indexes into
 * the text, so cellGlyph must be given the same text.
 */
#include "protocol/cell_list.h"

#include "glyph/code_page.h"
#include "glyph/glyph_source.h"
#include "protocol/download_walk.h"

#include <algorithm>

namespace tavlo {

namespace {

bool isAsciiDigit(int code) {
    return code >= '0' && code <= '9';
}

}  // namespace

TextCell cellAt(const DownloadText& text, int index, int count, const GlyphSource& glyphs,
                bool digitPairs, int address, const SignGeometry& geometry) {
    const int code = ansiCode(text.at(index));
    if (glyphs.isFullWidth(code)) return {CellKind::Full, index, 1, address, &geometry};
    if (digitPairs && isAsciiDigit(code)) {
        // `count` bounds the look-ahead: "123" gives the pair 12, then a lone 3 that still takes a
        // full cell.
        const bool pair = index + 1 < count && isAsciiDigit(ansiCode(text.at(index + 1)));
        return {CellKind::DigitPair, index, pair ? 2 : 1, address, &geometry};
    }
    return {CellKind::Half, index, 1, address, &geometry};
}

CellList cellList(const DownloadText& text, int count, const GlyphSource& glyphs, bool digitPairs,
                  const SignGeometry& geometry) {
    CellList list;
    list.count = count;
    list.geometry = &geometry;
    // A model whose cells a StoredGlyph cannot carry has no cells here rather than cut ones.
    if (!cellsFitStoredGlyph(geometry)) return list;
    int address = geometry.firstGlyphAddress;
    int index = 0;
    const int limit = std::min(count, kMaxDownloadCharacters);
    while (index < limit) {
        const TextCell cell = cellAt(text, index, count, glyphs, digitPairs, address, geometry);
        if (!geometry.fitsInStore(address, cell.bytes())) break;
        // A pair whose second digit lies past the limit is not sent whole: stop before it.
        if (index + cell.characters > limit) break;
        list.cells.push_back(cell);
        address += cell.bytes();
        index += cell.characters;
    }
    // The loop stops at the first cell refused, so the cells cover exactly characters 0..index-1
    // without gaps.
    list.fitting = index;
    return list;
}

StoredGlyph cellGlyph(const TextCell& cell, const DownloadText& text, GlyphSource& glyphs) {
    // The second character is fetched for a pair only; after a last single character there is none
    // to read.
    const char32_t second = cell.characters == 2 ? text.at(cell.first + 1) : U'\0';
    return storedGlyph(cell, text.at(cell.first), second, glyphs);
}

}  // namespace tavlo
