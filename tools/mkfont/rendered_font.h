#pragma once

#include "glyph_design.h"

#include <QFont>
#include <QRawFont>
#include <QString>

namespace tavlo::mkfont {

// An installed font family or a font file, drawn with Qt at 16 pixels without antialiasing, so
// that every pixel is ink or paper (a font with embedded bitmaps at that size gives those).
// Needs a QGuiApplication. Characters the font itself lacks get no glyph: no fallback font
// steps in.
class RenderedFont final : public GlyphDesign {
  public:
    // `familyOrFile`: a path to a TTF/OTF/TTC file, or a family name. Throws std::runtime_error
    // when neither is found.
    explicit RenderedFont(const QString& familyOrFile);
    std::optional<RowBitmap> full(char32_t ch) const override;
    std::optional<HalfRowBitmap> half(char32_t ch) const override;
    QString family() const { return font_.family(); }

  private:
    // Where the pen starts in a cell `width` dots wide, found from what the font really draws
    // for a few characters of that class, so that their ink sits inside the cell.
    struct Placement {
        int x = 0;
        int baseline = 13;
    };
    Placement place(const QString& samples, int width) const;
    // The ink of `ch` drawn at `at`, the cell's `Width` dots from the left edge.
    template <int Width>
    DotRows<Width> draw(char32_t ch, Placement at) const;

    QFont font_;
    QRawFont raw_;
    Placement fullAt_;
    Placement halfAt_;
};

}  // namespace tavlo::mkfont
