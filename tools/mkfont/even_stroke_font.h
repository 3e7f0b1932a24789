#pragma once

#include "glyph_design.h"

#include <QFont>
#include <QRawFont>
#include <QString>

namespace tavlo::mkfont {

// A Hei drawn from outlines with even strokes. Drawn straight at 16 pixels, an outline's stems
// fall on the dot grid as they happen to, 1 dot here and 2 there within one glyph (书 华 民 飞).
// Here each glyph is drawn 4 times larger, thinned to the centre lines of its strokes, brought
// down to 16 x 16 and thinned again to 1-dot lines, and then every vertical stroke is made 2
// dots wide where the dot to its right is free and keeps a gap before the next stroke:
// horizontal strokes 1 dot, vertical ones 2, the look of a 16-dot bitmap Hei.
class EvenStrokeFont final : public GlyphDesign {
  public:
    // `familyOrFile`: a font file or an installed family (see drawableFamily()). Throws
    // std::runtime_error when neither is found.
    explicit EvenStrokeFont(const QString& familyOrFile);
    std::optional<RowBitmap> full(char32_t ch) const override;
    // Half-width glyphs are not drawn this way.
    std::optional<HalfRowBitmap> half(char32_t) const override { return std::nullopt; }

  private:
    QFont font_;
    QRawFont raw_;
    int penX_ = 0;
    int baseline_ = 0;
};

}  // namespace tavlo::mkfont
