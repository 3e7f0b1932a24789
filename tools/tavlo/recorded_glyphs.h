#pragma once

#include "glyph/glyph_source.h"

#include <QString>

#include <map>
#include <mutex>
#include <utility>

namespace tavlo {
class DownloadText;
}

namespace tavlo::cli {

// The cells of one text, drawn once on the thread that draws glyphs, for the downloads of several
// signs that run at once on threads of their own. A glyph source keeps its drawing state (the
// font, the device context, the bitmaps) for the next character, so it cannot draw for two
// threads at once; the recorded cells are only read. A character the recording lacks (none does
// when the text and the digit option are the ones recorded) is drawn by the source, one thread at
// a time.
class RecordedGlyphs final : public GlyphSource {
  public:
    // Walks the download of the text's first `count` characters once, keeping every cell.
    RecordedGlyphs(GlyphSource& source, const DownloadText& text, int count, bool digitPairs);

    bool isFullWidth(int ansiCode) const override;
    QList<FlaggedCharacter> check(const QString& text) const override;
    ColumnGlyph fullCell(char32_t ch, int ansiCode) override;
    HalfColumnGlyph halfCell(char32_t ch, int ansiCode) override;

  private:
    using Key = std::pair<char32_t, int>;
    GlyphSource& source_;
    mutable std::mutex drawing_;
    std::map<int, bool> fullWidth_;
    std::map<Key, ColumnGlyph> full_;
    std::map<Key, HalfColumnGlyph> half_;
};

}  // namespace tavlo::cli
