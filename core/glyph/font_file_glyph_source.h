#pragma once

#include "glyph/glyph_source.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace tavlo {

// The styles of the double-byte font files, in the order of the window's style list.
inline const QStringList kFontFileStyles{QStringLiteral("宋体"), QStringLiteral("黑体"),
                                         QStringLiteral("繁体")};
// The index of a style name in that list, or -1.
inline int fontFileStyleIndex(const QString& style) {
    return static_cast<int>(kFontFileStyles.indexOf(style));
}

// The glyph source of the font-file edition: every character's dots are one record of a bitmap
// font file in `folder` (asc16 for single-byte codes; HZK16.GBK, HZK16s or FS16 by style for
// double-byte ones), read afresh for every character with no cache.
class FontFileGlyphSource final : public GlyphSource {
  public:
    // `styleIndex` gives the selected index of the style list (0 宋体, 1 黑体, 2 繁体); it is asked
    // at the moment each block A character is reached, so a change mid-download takes effect
    // from the next such character on.
    FontFileGlyphSource(QString folder, std::function<int()> styleIndex);

    // Full width only for a double-byte code: a question mark, and every character GBK lacks
    // (which converts to one), is a half cell with the question-mark glyph of asc16.
    bool isFullWidth(int ansiCode) const override;
    QList<FlaggedCharacter> check(const QString& text) const override;
    ColumnGlyph fullCell(char32_t ch, int ansiCode) override;
    HalfColumnGlyph halfCell(char32_t ch, int ansiCode) override;

    // The window's fixed procedure over the value path below: reads the record of `ascChar` and
    // encodes it; a negative code overwrites the full-cell buffer, any other the half-cell
    // buffer; the other buffer keeps its content. The download does not go through it.
    void loadword(int ascChar);
    const ColumnGlyph& columnGlyph() const { return columnGlyph_; }
    const HalfColumnGlyph& halfColumnGlyph() const { return halfColumnGlyph_; }

    const QString& folder() const { return folder_; }

  private:
    HalfColumnGlyph readHalfCell(int ascChar) const;
    ColumnGlyph readFullCell(int ascChar) const;

    QString folder_;
    std::function<int()> styleIndex_;
    ColumnGlyph columnGlyph_{};
    HalfColumnGlyph halfColumnGlyph_{};
};

}  // namespace tavlo
