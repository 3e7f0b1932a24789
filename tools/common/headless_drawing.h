#pragma once

namespace tavlo {

// The tools draw glyphs with fonts, which needs a GUI application but never a display: without a
// platform chosen they use the offscreen one, and Qt's note that it made its own runtime folder
// (no XDG_RUNTIME_DIR on a server or in cron) is kept off the user's terminal. Call before the
// application object is made.
void prepareHeadlessDrawing();

}  // namespace tavlo
