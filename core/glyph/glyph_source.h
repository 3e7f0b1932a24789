#pragma once

#include "glyph/glyph_types.h"

#include <cstdint>

namespace tavlo {

// Where a download takes its glyphs from: the system fonts (Tavlo204) or the bitmap font files
// (Tavlo203). Each edition also has its own rule for which characters get a full cell.
class GlyphSource {
  public:
    virtual ~GlyphSource() = default;
    // Throws GlyphError (glyph_error.h) when the source cannot render at all as set up now (a size
    // or offset that is not a number...): the download refuses before the port is opened. The
    // glyph calls below may throw it too, when the set-up changed during a download.
    virtual void checkReady() const {}
    // The edition's class rule over the character's ANSI code.
    virtual bool isFullWidth(int ansiCode) const = 0;
    // The glyph of one character (a code point: one outside the Basic Multilingual Plane is one
    // character), rendered or read at the moment of the call.
    virtual ColumnGlyph fullCell(char32_t ch, int ansiCode) = 0;
    virtual HalfColumnGlyph halfCell(char32_t ch, int ansiCode) = 0;
};

}  // namespace tavlo
