#pragma once

#include "glyph/glyph_types.h"
#include "glyph/system_rasteriser.h"
#include "glyph/typography.h"

namespace tavlo {

// The fixed interface of the system-font window: the procedures makeword and loadword with the
// glyph buffers the window owns (RowBitmap, ColumnGlyph, HalfColumnGlyph) and its renderer slot,
// under the names the window has always presented them by. They are a thin layer over the value
// functions below them (drawCharacter, the cell encodings): the window's download and preview
// draw through those with this slot, as the whole-message view, the pre-flight and the CLI do
// with slots of their own, and the tests hold the value path to what loadword gives. Keep the
// names and the buffer behaviour here, and put any logic below.
class SystemRasteriser {
  public:
    explicit SystemRasteriser(const TypographySource& controls) : controls_(controls) {}

    // Renders one character into rowBitmap() with the controls as they are now. Throws
    // GlyphError when the size or an offset cannot be read; rowBitmap() is then unchanged.
    void makeword(char32_t ch);
    // Renders and encodes: columnGlyph() for a full-width character, halfColumnGlyph() for a
    // half-width one; the other buffer keeps what it held.
    void loadword(char32_t ch);

    const RowBitmap& rowBitmap() const { return rowBitmap_; }
    const ColumnGlyph& columnGlyph() const { return columnGlyph_; }
    const HalfColumnGlyph& halfColumnGlyph() const { return halfColumnGlyph_; }
    // The last font and font object drawn with; the window's other renders share it.
    RendererSlot& rendererSlot() { return slot_; }
    const TypographySource& controls() const { return controls_; }

  private:
    const TypographySource& controls_;
    RendererSlot slot_;
    RowBitmap rowBitmap_{};
    ColumnGlyph columnGlyph_{};
    HalfColumnGlyph halfColumnGlyph_{};
};

}  // namespace tavlo
