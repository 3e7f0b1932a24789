#pragma once

#include <QByteArray>
#include <QChar>
#include <QString>

namespace tavlo {

// The system's ANSI code page: GBK (code page 936) on every platform.

// One character as a string: two UTF-16 units outside the Basic Multilingual Plane. (Unlike
// QString::fromUcs4, which drops a leading U+FEFF as a byte-order mark, it keeps every character.)
inline QString characterString(char32_t ch) {
    if (QChar::requiresSurrogates(ch)) {
        const QChar pair[2] = {QChar(QChar::highSurrogate(ch)), QChar(QChar::lowSurrogate(ch))};
        return QString(pair, 2);
    }
    return QString(QChar(static_cast<char16_t>(ch)));
}

// False when this platform cannot convert GBK (checked once at start-up).
bool codePageAvailable();

// The ANSI code of a one-character string as a signed 16-bit number: 0..255 for a single-byte
// character, lead * 256 + trail (negative) for a double-byte one, 63 for a character GBK lacks
// (every character outside the Basic Multilingual Plane among them).
int ansiCode(char32_t ch);
inline int ansiCode(QChar ch) {
    return ansiCode(char32_t{ch.unicode()});
}

QByteArray toCodePage(const QString& text);
QString fromCodePage(const QByteArray& bytes);
// As fromCodePage; `valid` tells whether every byte sequence was a character of the code page.
QString fromCodePageChecked(const QByteArray& bytes, bool* valid);

}  // namespace tavlo
