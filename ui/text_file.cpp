/*
 * Converts between the bytes of a text file and the text of the text box. Reading loads the whole
 * file, picks UTF-8 or the code page and joins the lines again with CR LF. Writing encodes the
 * text plus one closing CR LF, the line end that reading drops, and replaces the target through a
 * save file.
 */
#include "text_file.h"

#include "code_page.h"

#include <QFile>
#include <QSaveFile>
#include <QSet>
#include <QStringDecoder>
#include <QStringEncoder>

namespace tavlo {

namespace {
const QByteArray kUtf8Bom("\xEF\xBB\xBF");
}

bool looksLikeUtf8(const QByteArray& bytes) {
    if (bytes.startsWith(kUtf8Bom)) return true;
    bool ascii = true;
    for (char b : bytes) {
        if (static_cast<unsigned char>(b) >= 0x80) {
            ascii = false;
            break;
        }
    }
    if (ascii) return false;
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString decoded = utf8.decode(bytes);  // decode() is lazy: convert to run it
    return !utf8.hasError();
}

QString textFromFileBytes(const QByteArray& bytes) {
    QString all;
    if (bytes.startsWith(kUtf8Bom)) {
        // The mark is cut off here, or it would reach the text as an invisible U+FEFF.
        all = QString::fromUtf8(bytes.mid(kUtf8Bom.size()));
    } else if (looksLikeUtf8(bytes)) {
        all = QString::fromUtf8(bytes);
    } else {
        all = fromCodePage(bytes);
    }
    QStringList lines;
    QString line;
    bool lineOpen = false;  // characters read since the last line end
    // "a\r\n\r\nb" gives the lines "a", "" and "b"; "a\nb\r" gives the single line "a\nb".
    for (qsizetype i = 0; i < all.size(); ++i) {
        const QChar c = all[i];
        if (c == QLatin1Char('\r')) {
            lines << line;
            line.clear();
            lineOpen = false;
            // Skips the LF of a pair, which would otherwise start the next line.
            if (i + 1 < all.size() && all[i + 1] == QLatin1Char('\n')) ++i;
        } else {
            line += c;
            lineOpen = true;
        }
    }
    if (lineOpen) lines << line;
    return lines.join(QStringLiteral("\r\n"));
}

QByteArray fileBytesForText(const QString& text) {
    return toCodePage(text + QStringLiteral("\r\n"));
}

QString charactersGbkLacks(const QString& text) {
    QString lacking;
    QSet<char32_t> seen;
    for (const char32_t cp : text.toUcs4()) {
        // A real "?" encodes to "?" and would fail the test below, so it is passed over.
        if (cp == U'?' || seen.contains(cp)) continue;
        const QString one = QString::fromUcs4(&cp, 1);
        const QByteArray encoded = toCodePage(one);
        // The round trip also catches a character that encodes to something else than itself.
        if (encoded.isEmpty() || encoded == "?" || fromCodePage(encoded) != one) {
            seen.insert(cp);
            lacking += one;
        }
    }
    return lacking;
}

TextFileResult readTextFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {false, {}, file.errorString()};
    const QByteArray bytes = file.readAll();
    // readAll() returns what it got before an error, so a partial read shows only here.
    if (file.error() != QFileDevice::NoError) return {false, {}, file.errorString()};
    return {true, textFromFileBytes(bytes), {}};
}

TextFileResult writeTextFile(const QString& path, const QString& text) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return {false, {}, file.errorString()};
    const QByteArray bytes = fileBytesForText(text);
    if (file.write(bytes) != bytes.size()) {
        const QString why = file.errorString();
        file.cancelWriting();
        return {false, {}, why};
    }
    // The target is replaced only here, so this step can still fail after a complete write.
    if (!file.commit()) return {false, {}, file.errorString()};
    return {true, {}, {}};
}

}  // namespace tavlo
