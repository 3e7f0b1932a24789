/*
 * Finds, counts and replaces the blanks GBK lacks, and counts the line breaks that close a text.
 * Counting and replacing share one test, so the number announced is the number replaced.
 */
#include "glyph/glyph_preflight.h"
#include "glyph/glyph_preflight_text.h"

namespace tavlo {

bool isUnusualSpace(char32_t code) {
    return QChar::category(code) == QChar::Separator_Space && !preflight::gbkHolds(code);
}

QString withOrdinarySpaces(const QString& text) {
    // Every space separator lies in the Basic Multilingual Plane: unit by unit is enough.
    QString replaced = text;
    // One unit takes the place of one unit, so the text keeps its length and the positions of its
    // characters.
    for (QChar& c : replaced)
        if (isUnusualSpace(c.unicode())) c = QLatin1Char(' ');
    return replaced;
}

PreflightNotes preflightNotes(const QString& text) {
    PreflightNotes notes;
    // CR and LF count singly, so a text ending in one CR LF pair gives 2; breaks further inside
    // are not counted.
    for (qsizetype i = text.size();
         i > 0 && (text.at(i - 1) == QLatin1Char('\n') || text.at(i - 1) == QLatin1Char('\r')); --i)
        ++notes.closingBreaks;
    for (const QChar c : text) notes.unusualSpaces += isUnusualSpace(c.unicode());
    return notes;
}

NoteText closingBreaksNote(int closingBreaks) {
    if (closingBreaks <= 0) return {};
    return {
        QStringLiteral("注意：文字以换行结束，标牌上信息的末尾将是 %1 个空白格").arg(closingBreaks),
        QStringLiteral("Note: the text ends with a line break, so the message on the sign "
                       "ends with %1 blank %2")
            .arg(closingBreaks)
            .arg(closingBreaks == 1 ? QStringLiteral("cell") : QStringLiteral("cells"))};
}

}  // namespace tavlo
