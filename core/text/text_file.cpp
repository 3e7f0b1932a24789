#include "text/text_file.h"

#include "common/system_error_text.h"
#include "glyph/code_page.h"
#include "text/text_box.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>

namespace tavlo {

namespace {

TextFileResult failure(const QString& chinese, const QString& english) {
    return {false, {}, chinese, english};
}

// Called right after the failed call: Qt keeps the system's text, not its number.
TextFileResult osFailure(const QFileDevice& file) {
    const int code = lastSystemError();
    const SystemErrorText why = systemErrorTextOf(file.errorString(), code);
    return failure(why.chinese, why.english);
}

TextFileResult tooLarge(qint64 size) {
    return failure(
        QStringLiteral("文件有 %1 字节，超过文本文件的上限 %2 字节，未读取")
            .arg(size)
            .arg(kMaxTextFileBytes),
        QStringLiteral(
            "it is %1 bytes, more than the %2 bytes a text file may have; it was not read")
            .arg(size)
            .arg(kMaxTextFileBytes));
}

TextFileResult notText(TextEncoding encoding) {
    if (encoding == TextEncoding::Auto) {
        return failure(QStringLiteral("它既不是 GBK 也不是 UTF-8 文本，未读取"),
                       QStringLiteral("it is neither GBK nor UTF-8 text; it was not read"));
    }
    const QString name = textEncodingName(encoding);
    return failure(QStringLiteral("它不是有效的 %1 文本，未读取").arg(name),
                   QStringLiteral("it is not valid %1 text; it was not read").arg(name));
}

}  // namespace

std::optional<QString> textFromFileBytes(const QByteArray& bytes, TextEncoding encoding) {
    const DecodedText decoded = decodeTextBytes(bytes, encoding);
    if (!decoded.ok) return std::nullopt;
    return textFromFileLines(decoded.text);
}

QByteArray fileBytesForText(const QString& text) {
    return toCodePage(text + QStringLiteral("\r\n"));
}

QString charactersSavingLoses(const QString& text) {
    QString lost;
    QSet<char32_t> seen;
    for (const auto cp : text.toUcs4()) {
        const char32_t c = cp;
        if (c == U'?' || seen.contains(c)) continue;
        seen.insert(c);
        const QString one = characterString(c);
        const QByteArray encoded = toCodePage(one);
        if (encoded.isEmpty() || fromCodePage(encoded) != one) lost += one;
    }
    if (!lost.isEmpty() || text.isEmpty()) return lost;
    // Every character survives on its own; the file as a whole must read back as GBK too. A text
    // whose GBK bytes start like a byte-order mark followed by valid UTF-8 or UTF-16 would not.
    if (textFromFileBytes(fileBytesForText(text)) !=
        textFromFileLines(text + QStringLiteral("\r\n"))) {
        lost = characterString(text.toUcs4().front());
    }
    return lost;
}

TextFileResult readTextFile(const QString& path, TextEncoding encoding) {
    const QFileInfo info(path);
    // Opening a named pipe waits for a writer and a device may never end: neither is opened.
    if (info.exists() && !info.isFile()) {
        return failure(QStringLiteral("它不是普通文件（而是文件夹、设备或管道），未读取"),
                       QStringLiteral("it is not a regular file (a folder, a device or a pipe); "
                                      "it was not read"));
    }
    if (info.size() > kMaxTextFileBytes) return tooLarge(info.size());
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return osFailure(file);
    // One byte more than allowed tells a file that grew since it was looked at.
    const QByteArray bytes = file.read(kMaxTextFileBytes + 1);
    if (file.error() != QFileDevice::NoError) return osFailure(file);
    if (bytes.size() > kMaxTextFileBytes) return tooLarge(file.size());
    std::optional<QString> text = textFromFileBytes(bytes, encoding);
    if (!text) return notText(encoding);
    return {true, std::move(*text), {}, {}};
}

TextFileResult writeTextFile(const QString& path, const QString& text) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return osFailure(file);
    const QByteArray bytes = fileBytesForText(text);
    if (file.write(bytes) != bytes.size()) {
        const TextFileResult why = osFailure(file);
        file.cancelWriting();
        return why;
    }
    if (!file.commit()) return osFailure(file);
    return {true, {}, {}, {}};
}

}  // namespace tavlo
