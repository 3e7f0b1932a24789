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

template <typename Glyph>
void copyInto(StoredGlyph& out, const Glyph& glyph, std::size_t at) {
    std::copy(glyph.begin(), glyph.end(), out.bytes.begin() + static_cast<std::ptrdiff_t>(at));
}

}  // namespace

TextCell cellAt(const DownloadText& text, int index, int count, const GlyphSource& glyphs,
                bool digitPairs, int address) {
    const int code = ansiCode(text.at(index));
    if (glyphs.isFullWidth(code)) return {CellKind::Full, index, 1, address};
    if (digitPairs && isAsciiDigit(code)) {
        const bool pair = index + 1 < count && isAsciiDigit(ansiCode(text.at(index + 1)));
        return {CellKind::DigitPair, index, pair ? 2 : 1, address};
    }
    return {CellKind::Half, index, 1, address};
}

CellList cellList(const DownloadText& text, int count, const GlyphSource& glyphs, bool digitPairs) {
    CellList list;
    list.count = count;
    int address = kFirstGlyphAddress;
    int index = 0;
    const int limit = std::min(count, kMaxDownloadCharacters);
    while (index < limit) {
        const TextCell cell = cellAt(text, index, count, glyphs, digitPairs, address);
        if (!fitsInStore(address, cell.bytes())) break;
        // A pair whose second digit lies past the limit is not sent whole: stop before it.
        if (index + cell.characters > limit) break;
        list.cells.push_back(cell);
        address += cell.bytes();
        index += cell.characters;
    }
    list.fitting = index;
    return list;
}

StoredGlyph cellGlyph(const TextCell& cell, const DownloadText& text, GlyphSource& glyphs) {
    StoredGlyph out;
    out.size = cell.bytes();
    const char32_t ch = text.at(cell.first);
    const int code = ansiCode(ch);
    switch (cell.kind) {
        case CellKind::Full:
            copyInto(out, glyphs.fullCell(ch, code), 0);
            break;
        case CellKind::Half:
            copyInto(out, glyphs.halfCell(ch, code), 0);
            break;
        case CellKind::DigitPair: {
            out.bytes.fill(0xFF);
            copyInto(out, glyphs.halfCell(ch, code), 0);
            if (cell.characters == 2) {
                const char32_t second = text.at(cell.first + 1);
                copyInto(out, glyphs.halfCell(second, ansiCode(second)), out.bytes.size() / 2);
            }
            break;
        }
    }
    return out;
}

}  // namespace tavlo
