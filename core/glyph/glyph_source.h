#pragma once

#include "glyph/glyph_preflight.h"
#include "glyph/glyph_types.h"

#include <cstdint>

namespace tavlo {

// Where a download takes its glyphs from: the system fonts (Tavlo204) or the bitmap font files
// (Tavlo203). A source answers for its glyphs: how wide a character's cell is, what it looks
// like on the sign, and what is wrong with it (the pre-flight). Another source (a BDF file, say)
// is another class of this kind.
class GlyphSource {
  public:
    virtual ~GlyphSource() = default;
    // Throws GlyphError (glyph_error.h) when the source cannot render at all as set up now (a size
    // or offset that is not a number...): the download refuses before the port is opened. The
    // glyph calls below may throw it too, when the set-up changed during a download.
    virtual void checkReady() const {}
    // The source's rule over the character's ANSI code (cell_encoding.h names the two there are).
    virtual bool isFullWidth(int ansiCode) const = 0;
    // The pre-flight: the characters of `text` that will not reach the sign as they look in the
    // text, with why. Throws GlyphError when the source cannot render as set up now.
    virtual QList<FlaggedCharacter> check(const QString& text) const = 0;
    // The glyph of one character (a code point: one outside the Basic Multilingual Plane is one
    // character), rendered or read at the moment of the call.
    virtual ColumnGlyph fullCell(char32_t ch, int ansiCode) = 0;
    virtual HalfColumnGlyph halfCell(char32_t ch, int ansiCode) = 0;
};

}  // namespace tavlo
