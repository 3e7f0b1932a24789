#pragma once

#include <QByteArray>
#include <QChar>
#include <QString>

namespace tavlo {

// The system's ANSI code page: GBK (code page 936) on every platform.

// False when this platform cannot convert GBK (checked once at start-up).
bool codePageAvailable();

// The ANSI code of a one-character string as a signed 16-bit number: 0..255 for a single-byte
// character, lead * 256 + trail (negative) for a double-byte one, 63 for a character GBK lacks.
int ansiCode(QChar ch);

QByteArray toCodePage(const QString& text);
QString fromCodePage(const QByteArray& bytes);

}  // namespace tavlo
