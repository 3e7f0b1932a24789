#pragma once

#include "glyph/glyph_source.h"

#include <map>
#include <utility>

namespace tavlo {

// The edition's glyphs, each character drawn once for as long as the glyph key stays: the view
// asks again for every cell it brings into sight. A glyph that cannot be made is shown dark, as
// the preview shows a cell it cannot draw.
class CachedGlyphSource final : public GlyphSource {
  public:
    explicit CachedGlyphSource(GlyphSource& glyphs) : glyphs_(glyphs) {}

    void clear() {
        full_.clear();
        half_.clear();
    }
    void setReady(bool ready) { ready_ = ready; }

    bool isFullWidth(int ansiCode) const override { return glyphs_.isFullWidth(ansiCode); }
    QList<FlaggedCharacter> check(const QString& text) const override {
        return glyphs_.check(text);
    }
    ColumnGlyph fullCell(char32_t ch, int ansiCode) override {
        return cached(full_, ch, ansiCode, [&] { return glyphs_.fullCell(ch, ansiCode); });
    }
    HalfColumnGlyph halfCell(char32_t ch, int ansiCode) override {
        return cached(half_, ch, ansiCode, [&] { return glyphs_.halfCell(ch, ansiCode); });
    }

  private:
    template <typename Glyph, typename Draw>
    Glyph cached(std::map<std::pair<char32_t, int>, Glyph>& cache, char32_t ch, int code,
                 Draw&& draw) {
        const auto key = std::make_pair(ch, code);
        if (const auto it = cache.find(key); it != cache.end()) return it->second;
        Glyph glyph;
        glyph.fill(0xFF);
        if (ready_) {
            try {
                glyph = draw();
            } catch (...) {
                // Shown dark; the download reports the same failure when it is started.
            }
        }
        cache.emplace(key, glyph);
        return glyph;
    }

    GlyphSource& glyphs_;
    bool ready_ = true;
    std::map<std::pair<char32_t, int>, ColumnGlyph> full_;
    std::map<std::pair<char32_t, int>, HalfColumnGlyph> half_;
};

}  // namespace tavlo
