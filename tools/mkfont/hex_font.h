#pragma once

#include "glyph_design.h"

#include <QHash>
#include <QString>

namespace tavlo::mkfont {

// GNU Unifont's .hex form: one line "XXXX:" then 32 hex digits (8 x 16) or 64 (16 x 16).
class HexFont final : public GlyphDesign {
  public:
    // Throws std::runtime_error when the file cannot be read.
    explicit HexFont(const QString& path);
    // A 16-dot glyph as it stands; an 8-dot one centred in the 16-dot cell.
    std::optional<RowBitmap> full(char32_t ch) const override;
    // Only an 8-dot glyph: a 16-dot one would lose half of itself.
    std::optional<HalfRowBitmap> half(char32_t ch) const override;

  private:
    QHash<char32_t, RowBitmap> wide_;
    QHash<char32_t, HalfRowBitmap> narrow_;
};

}  // namespace tavlo::mkfont
