#pragma once

#include "glyph/glyph_preflight.h"

#include <QString>

class QPlainTextEdit;

namespace tavlo {

class SharedForm;

// The caption of the question's button that puts ordinary spaces in place of unusual ones.
inline const QString kReplaceSpacesCaption = QStringLiteral("替换(Replace)");

// Asks before a download of the text box's text that the pre-flight has something to say about:
// its flagged characters and a closing line break. When the text holds unusual spaces the
// question offers to replace them with ordinary ones; chosen, the text box holds the replaced
// text, which the download then sends. False when the user stops the download.
bool goOnAfterPreflight(SharedForm& form, const QList<FlaggedCharacter>& flags);

// Puts an ordinary space in place of every unusual space in `box`, as one edit the user can undo;
// the cursor stays where it was.
void putOrdinarySpaces(QPlainTextEdit* box);

}  // namespace tavlo
