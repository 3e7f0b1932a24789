#pragma once

#include "glyph/clog_font.h"
#include "glyph/font_object.h"
#include "glyph/glyph_source.h"
#include "glyph/glyph_types.h"
#include "glyph/typography.h"

#include <memory>

namespace tavlo {

// The last font and font object a render made. The next render replaces both; dropping the old
// CLogFont drops its font.
struct RendererSlot {
    std::unique_ptr<CLogFont> logFont;
    std::unique_ptr<FontObject> font;
};

// One character drawn with the system fonts as the download sends it: `font` (renderFont) on a
// fresh canvas, the character at the canvas origin, every dot sampled with the offsets (a dot
// whose sample point lies off the canvas is unlit). Returns the lit dots. The value API.
RowBitmap drawCharacter(char32_t ch, const QFont& font, int vOffset, int hOffset);
// The same through a renderer slot, as the window's fixed procedures keep it: the slot gets the
// render's CLogFont and font object, and the drawing is the value API's with that font.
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

// The glyph source of the system-font edition: each cell drawn with the controls as they are at
// the moment it is asked for, and encoded at the width asked for. Throws GlyphError when the size
// or an offset cannot be read.
class SystemGlyphSource final : public GlyphSource {
  public:
    // Draws with a renderer slot of its own.
    explicit SystemGlyphSource(const TypographySource& controls)
        : controls_(controls), slot_(ownSlot_) {}
    // Draws with `slot`, a window's, so that between renders only the last character's font is
    // alive there.
    SystemGlyphSource(const TypographySource& controls, RendererSlot& slot)
        : controls_(controls), slot_(slot) {}
    SystemGlyphSource(const SystemGlyphSource&) = delete;
    SystemGlyphSource& operator=(const SystemGlyphSource&) = delete;

    void checkReady() const override;
    bool isFullWidth(int ansiCode) const override;
    QList<FlaggedCharacter> check(const QString& text) const override;
    ColumnGlyph fullCell(char32_t ch, int ansiCode) override;
    HalfColumnGlyph halfCell(char32_t ch, int ansiCode) override;

  private:
    const TypographySource& controls_;
    RendererSlot ownSlot_;
    RendererSlot& slot_;
};

}  // namespace tavlo
