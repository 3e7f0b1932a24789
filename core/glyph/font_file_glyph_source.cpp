#include "glyph/font_file_glyph_source.h"

#include "glyph/cell_encoding.h"
#include "glyph/font_lookup.h"
#include "glyph/font_record.h"

#include <algorithm>

namespace tavlo {

namespace {

template <typename Rows>
Rows readRows(const QString& folder, const std::optional<FontRecord>& where) {
    Rows rows{};
    if (!where) return rows;
    // A record holds the rows' bytes as they are.
    const QByteArray bytes = lookUpFontRecord(folder, fontFileName(where->file),
                                              static_cast<int>(rows.bytes().size()), where->index);
    std::copy(bytes.cbegin(), bytes.cend(), rows.bytes().begin());
    return rows;
}

}  // namespace

FontFileGlyphSource::FontFileGlyphSource(QString folder, std::function<int()> styleIndex)
    : folder_(std::move(folder)), styleIndex_(std::move(styleIndex)) {}

// The value path: a cell read and encoded, held nowhere.
HalfColumnGlyph FontFileGlyphSource::readHalfCell(int ascChar) const {
    return encodeHalfCell(readRows<HalfRowBitmap>(folder_, fontRecordFor(ascChar, 0)));
}

ColumnGlyph FontFileGlyphSource::readFullCell(int ascChar) const {
    // The style is read only for the characters it chooses the file of, at the moment they come.
    const int style = isBlockA(ascChar) ? styleIndex_() : 0;
    return encodeFullCell(readRows<RowBitmap>(folder_, fontRecordFor(ascChar, style)));
}

void FontFileGlyphSource::loadword(int ascChar) {
    if (ascChar >= 0) {
        halfColumnGlyph_ = readHalfCell(ascChar);
        return;
    }
    columnGlyph_ = readFullCell(ascChar);
}

bool FontFileGlyphSource::isFullWidth(int ansiCode) const {
    return isDoubleByte(ansiCode);
}

QList<FlaggedCharacter> FontFileGlyphSource::check(const QString& text) const {
    return checkFontFileGlyphs(text, folder_, styleIndex_());
}

ColumnGlyph FontFileGlyphSource::fullCell(char32_t, int ansiCode) {
    return readFullCell(ansiCode);
}

HalfColumnGlyph FontFileGlyphSource::halfCell(char32_t, int ansiCode) {
    return readHalfCell(ansiCode);
}

}  // namespace tavlo
