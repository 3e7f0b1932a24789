#pragma once

#include "glyph/code_page.h"
#include "glyph/text_characters.h"

#include <QString>

#include <functional>

namespace tavlo::preflight {

// A character that shows no ink in the text: a blank, a control or a format character.
inline bool showsNoInk(char32_t code) {
    const auto category = QChar::category(code);
    return QChar::isSpace(code) || category == QChar::Other_Control ||
           category == QChar::Other_Format;
}

// True when GBK holds the character, by the download's own rule: else its ANSI code is that of a
// question mark. (The conversion writes "?" for most characters GBK lacks but nothing at all for
// the default-ignorable ones, the zero-width space and the byte-order mark among them.)
inline bool gbkHolds(char32_t code) {
    return code == U'?' || ansiCode(code) != '?';
}

// Calls `each` with the 1-based position (in characters as the download counts them), the character
// (text_characters.h: a surrogate pair is one character, a lone half U+FFFD) and its code point,
// for every character of `text` the checks look at. Left out are the blanks and control characters
// GBK holds (space, tab, line breaks, the ideographic space): the sign shows them dark as the text
// does, whatever the glyph source. A character that shows no ink but GBK lacks (a no-break space, a
// zero-width space) is passed on: neither edition sends what the text shows for it.
inline void forEachCheckedCharacter(
    const QString& text, const std::function<void(int, const QString&, char32_t)>& each) {
    int position = 0;
    for (const TextCharacter c : TextCharacters(text)) {
        ++position;
        if (showsNoInk(c.code) && gbkHolds(c.code)) continue;
        each(position, characterString(c.code), c.code);
    }
}

}  // namespace tavlo::preflight
