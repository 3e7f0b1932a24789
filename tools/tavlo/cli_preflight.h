#pragma once

#include "glyph/glyph_preflight.h"

namespace tavlo::cli {

// Font files a font-file download of `text` (from `folder`, style index `style`) cannot read, or
// would leave dark: prints what is wrong and returns false when the download must not start (a
// dark file counts only without `allowDark`; with it the dark files are named as a note).
bool fontFilesReady(const QString& folder, int style, const QString& text, bool allowDark);

}  // namespace tavlo::cli
