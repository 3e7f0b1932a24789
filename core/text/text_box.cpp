/*
 * Converts sign texts between the characters of a file, the text with CR LF line breaks and the
 * string given to the text box. Each conversion is a single pass that builds a new string and
 * keeps no state.
 */
#include "text/text_box.h"

#include <QStringView>

namespace tavlo {

namespace {

constexpr QChar kCr = QLatin1Char('\r');
constexpr QChar kLf = QLatin1Char('\n');
const QString kCrLf = QStringLiteral("\r\n");

// What QTextDocument itself turns into a paragraph end when it is given the character.
bool endsParagraphInTheBox(QChar c) {
    return c == QChar::ParagraphSeparator || c == QChar(0xFDD0) || c == QChar(0xFDD1);
}

}  // namespace

QString textFromFileLines(const QString& decoded) {
    QString text;
    text.reserve(decoded.size());
    // Every line end becomes CR LF; one at the very end is dropped below.
    for (qsizetype i = 0; i < decoded.size(); ++i) {
        const QChar c = decoded.at(i);
        if (c == kCr) {
            text += kCrLf;
            // Skips the LF of a pair, so "a\r\nb" gives one break, not a break and a stray LF. The
            // bounds test comes first because a CR may be the last character.
            if (i + 1 < decoded.size() && decoded.at(i + 1) == kLf) ++i;
        } else {
            text += c;
        }
    }
    // Drops one line end only: "a\r\n\r\n" becomes "a\r\n", so an empty last line survives.
    if (text.endsWith(kCrLf)) text.chop(2);
    return text;
}

QString textBoxContentFor(const QString& text) {
    QString content;
    content.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == kCr) {
            content += QChar::ParagraphSeparator;
            if (i + 1 < text.size() && text.at(i + 1) == kLf) ++i;
        } else if (c == kLf) {
            content += QChar::LineSeparator;
        } else {
            content += c;
        }
    }
    return content;
}

QString textFromTextBoxContent(const QString& content) {
    QString text;
    // Each paragraph end grows from one unit to two; the extra eighth merely saves reallocations.
    text.reserve(content.size() + content.size() / 8);
    for (const QChar c : content) {
        if (endsParagraphInTheBox(c)) {
            text += kCrLf;
        } else if (c == QChar::LineSeparator) {
            text += kLf;
        } else {
            text += c;
        }
    }
    return text;
}

QString asTheTextBoxHoldsIt(const QString& text) {
    return textFromTextBoxContent(textBoxContentFor(text));
}

}  // namespace tavlo
