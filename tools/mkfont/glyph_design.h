#pragma once

#include "glyph/glyph_types.h"

#include <optional>

namespace tavlo::mkfont {

// Where the dots of one font file come from: a bitmap font (GNU Unifont's .hex) or an outline
// or bitmap font drawn with Qt. Rows as the font files store them: bit 7 the leftmost dot,
// 1 = ink. Nothing for a character the design has no glyph of.
class GlyphDesign {
  public:
    virtual ~GlyphDesign() = default;
    virtual std::optional<RowBitmap> full(char32_t ch) const = 0;
    virtual std::optional<HalfRowBitmap> half(char32_t ch) const = 0;
};

}  // namespace tavlo::mkfont
