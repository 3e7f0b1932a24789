#include "text_positions.h"

#include "glyph/text_characters.h"

namespace tavlo {

namespace {

struct Step {
    int units;       // UTF-16 units of the text
    int positions;   // positions of the text box
    int characters;  // characters of the download
};

Step stepAt(const QString& text, qsizetype i) {
    const bool crlf =
        text.at(i) == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == u'\n';
    if (crlf) return {2, 1, 2};
    const int units = characterAt(text, i).units;
    return {units, units, 1};
}

}  // namespace

int textIndexAt(const QString& text, int position) {
    int index = 0;
    int p = 0;
    for (qsizetype i = 0; p < position && i < text.size();) {
        const Step step = stepAt(text, i);
        i += step.units;
        p += step.positions;
        index += step.characters;
    }
    return index;
}

int textBoxPosition(const QString& text, int index) {
    int position = 0;
    int c = 0;
    for (qsizetype i = 0; c < index && i < text.size();) {
        const Step step = stepAt(text, i);
        // A line break the store holds only half of is marked from the line's end.
        if (step.characters == 2 && c + 1 >= index) break;
        i += step.units;
        position += step.positions;
        c += step.characters;
    }
    return position;
}

int utf16Length(const QString& text, int characters) {
    return static_cast<int>(unitsOfCharacters(text, characters));
}

}  // namespace tavlo
