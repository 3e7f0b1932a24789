#include "flag_verdicts.h"

#include "glyph/code_page.h"
#include "glyph/text_characters.h"

namespace tavlo {

QSet<int> FlagVerdicts::flaggedCharacters(const QString& text, const Check& check) {
    // Each character is made with characterString, which keeps a U+FEFF that fromUcs4 would drop.
    QString unknown;
    for (const TextCharacter c : TextCharacters(text)) {
        const QString character = characterString(c.code);
        if (verdicts_.contains(character) || unknown.contains(character)) continue;
        unknown += character;
    }
    if (!unknown.isEmpty()) {
        QSet<QString> flagged;
        try {
            for (const FlaggedCharacter& f : check(unknown)) flagged.insert(f.character);
        } catch (...) {
            // Typography that cannot be drawn: its cells are dark, and flagged by nothing.
        }
        for (const TextCharacter c : TextCharacters(unknown)) {
            const QString character = characterString(c.code);
            verdicts_.insert(character, flagged.contains(character));
        }
    }
    QSet<int> marked;
    int index = 0;
    for (const TextCharacter c : TextCharacters(text)) {
        if (verdicts_.value(characterString(c.code))) marked.insert(index);
        ++index;
    }
    return marked;
}

}  // namespace tavlo
