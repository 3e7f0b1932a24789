#pragma once

#include <QString>

#include <functional>

namespace tavlo::preflight {

// Calls `each` with the 1-based position (in characters as the download counts them), the character
// (a surrogate pair is one character) and its code point, for every character of `text` that shows
// ink: blanks and control characters, which the sign shows dark whatever the glyph source, are left
// out.
inline void forEachVisibleCharacter(
    const QString& text, const std::function<void(int, const QString&, char32_t)>& each) {
    int position = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const bool pair =
            text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
        const char32_t code =
            pair ? QChar::surrogateToUcs4(text.at(i), text.at(i + 1)) : text.at(i).unicode();
        const QString character = text.mid(i, pair ? 2 : 1);
        ++position;
        if (pair) ++i;
        const auto category = QChar::category(code);
        if (QChar::isSpace(code) || category == QChar::Other_Control ||
            category == QChar::Other_Format)
            continue;
        each(position, character, code);
    }
}

}  // namespace tavlo::preflight
