#pragma once

#include "clog_font.h"
#include "font_object.h"
#include "glyph_source.h"
#include "glyph_types.h"
#include "typography.h"

#include <memory>

namespace tavlo {

// The last font and font object a render made. The next render replaces both; dropping the old
// CLogFont drops its font.
struct RendererSlot {
    std::unique_ptr<CLogFont> logFont;
    std::unique_ptr<FontObject> font;
};

// One character drawn with the system fonts as the download sends it: a fresh CLogFont and
// canvas, the character at the canvas origin, every dot sampled with the offsets (a dot whose
// sample point lies off the canvas is unlit). Returns the lit dots.
RowBitmap drawCharacter(char32_t ch, const Typography& typography, RendererSlot& slot);

// What a preview cell shows: the lit dots, or nothing valid when the controls hold a size or an
// offset that cannot be rendered (the cell is then shown dark).
struct PreviewCell {
    bool valid = false;
    RowBitmap dots{};
    bool lit(int row, int column) const;
};
// The preview's render of one cell: the same drawing and sampling as the download, and what the
// sign stores of it: a half-width character's columns 8..15 are unlit. Never throws.
PreviewCell previewCell(char32_t ch, const TypographySource& controls, RendererSlot& slot) noexcept;

// The glyph production of the system-font edition with the buffers the window owns.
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
    RendererSlot& rendererSlot() { return slot_; }
    const TypographySource& controls() const { return controls_; }

  private:
    const TypographySource& controls_;
    RendererSlot slot_;
    RowBitmap rowBitmap_{};
    ColumnGlyph columnGlyph_{};
    HalfColumnGlyph halfColumnGlyph_{};
};

// The glyph source of the system-font edition: glyphs drawn at the moment they are asked for.
class SystemGlyphSource final : public GlyphSource {
  public:
    explicit SystemGlyphSource(SystemRasteriser& rasteriser) : rasteriser_(rasteriser) {}
    void checkReady() const override;
    bool isFullWidth(int ansiCode) const override;
    ColumnGlyph fullCell(char32_t ch, int ansiCode) override;
    HalfColumnGlyph halfCell(char32_t ch, int ansiCode) override;

  private:
    SystemRasteriser& rasteriser_;
};

}  // namespace tavlo
