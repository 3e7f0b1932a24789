#pragma once

#include "cli_glyphs.h"
#include "glyph/glyph_preflight.h"

namespace tavlo::cli {

// The glyph pre-flight of `text` with the glyph options of send: the system fonts' check or the
// font files' one. Throws GlyphError when the options cannot render at all.
QList<FlaggedCharacter> preflightOf(const GlyphOptions& options, const QString& text);

// Font files a font-file download of `text` cannot read, or would leave dark: prints what is
// wrong and returns false when the download must not start (a dark file counts only without
// `allowDark`). Always true for system glyphs.
// With `allowDark` the dark files are named as a note and the download may go on.
bool fontFilesReady(const GlyphOptions& options, const QString& text, bool allowDark);

}  // namespace tavlo::cli
