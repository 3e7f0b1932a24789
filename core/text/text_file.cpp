/*
 * Reads sign-text files into text with CR LF line breaks and writes such text back, wording
 * failures and notices in Chinese and English. Reading checks the kind and size of the file,
 * decodes the bytes strictly and then settles the line ends. Saving appends one CR LF, which
 * reading drops again. planSave tries an encoding by reading its own output back, while
 * writeTextFile makes no such test, so a caller that needs the round trip plans first and writes
 * with the plan's encoding.
 */
#include "text/text_file.h"

#include "common/checked_save.h"
#include "common/system_error_text.h"
#include "glyph/code_page.h"
#include "text/text_box.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace tavlo {

namespace {

TextFileResult failure(const QString& chinese, const QString& english) {
    TextFileResult r;
    r.whyChinese = chinese;
    r.whyEnglish = english;
    return r;
}

// Called right after the failed call: Qt keeps the system's text, not its number.
TextFileResult osFailure(const QFileDevice& file) {
    // Fetched before anything else runs, since a later system call could replace the number.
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
    // Under Auto no single encoding failed, so the message lists the ones that were tried.
    if (encoding == TextEncoding::Auto) {
        return failure(
            QStringLiteral("它不是 GBK、GB18030、UTF-8、Big5 或 UTF-16 文本，未读取"),
            QStringLiteral("it is not GBK, GB18030, UTF-8, Big5 or UTF-16 text; it was not read"));
    }
    const QString name = textEncodingName(encoding);
    return failure(QStringLiteral("它不是有效的 %1 文本，未读取").arg(name),
                   QStringLiteral("it is not valid %1 text; it was not read").arg(name));
}

}  // namespace

DecodedText textReadFromFileBytes(const QByteArray& bytes, TextEncoding encoding) {
    DecodedText decoded = decodeTextBytes(bytes, encoding);
    // Only the text changes here; the encoding and the close rival stay as the decoder set them.
    if (decoded.ok) decoded.text = textFromFileLines(decoded.text);
    return decoded;
}

std::optional<QString> textFromFileBytes(const QByteArray& bytes, TextEncoding encoding) {
    DecodedText decoded = textReadFromFileBytes(bytes, encoding);
    if (!decoded.ok) return std::nullopt;
    return std::move(decoded.text);
}

std::optional<QByteArray> fileBytesForText(const QString& text, const FileEncoding& encoding) {
    // The added line end is the one textFromFileLines takes off: "a" is stored as "a\r\n" and read
    // as "a", and a text that itself ends in CR LF is stored with two and keeps one.
    const QString lines = text + QStringLiteral("\r\n");
    // This branch yields bytes even when GBK cannot hold the text, whereas encodeTextBytes would
    // return nothing; charactersSavingLoses is what reports the loss.
    if (encoding.encoding == TextEncoding::Gbk || encoding.encoding == TextEncoding::Auto)
        return toCodePage(lines);
    return encodeTextBytes(lines, encoding);
}

namespace {
// Whether the file saved in `encoding` opens again as this very text, by the reading rule.
bool readsBackAsItself(const QString& text, const FileEncoding& encoding) {
    const std::optional<QByteArray> bytes = fileBytesForText(text, encoding);
    if (!bytes) return false;
    const DecodedText back = textReadFromFileBytes(*bytes);
    // The encoding must match too, mark and byte order included. Plain "AB" saved as unmarked
    // UTF-8 scores the same as GBK, the tie goes to GBK, and the test fails although the
    // characters agree. The expected text passes through textFromFileLines because a CR alone
    // comes back as CR LF.
    return back.ok && back.encoding == encoding &&
           back.text == textFromFileLines(text + QStringLiteral("\r\n"));
}
}  // namespace

SavePlan planSave(const QString& text, const FileEncoding& wanted) {
    // A GBK save is never moved to another encoding: the plan stays unmarked GBK and carries the
    // characters that would be lost.
    if (wanted.encoding == TextEncoding::Gbk || wanted.encoding == TextEncoding::Auto)
        return {FileEncoding{}, charactersSavingLoses(text), false};
    if (readsBackAsItself(text, wanted)) return {wanted, {}, false};
    FileEncoding marked = wanted;
    marked.byteOrderMark = true;
    // Big5 and GB18030 have no mark to add, so when they fail the plan goes straight to marked
    // UTF-8. For "AB" wanted as unmarked UTF-8, the marked retry succeeds and the plan counts as
    // changed.
    const bool hasMark =
        wanted.encoding == TextEncoding::Utf8 || wanted.encoding == TextEncoding::Utf16;
    if (hasMark && readsBackAsItself(text, marked)) return {marked, {}, true};
    // UTF-8 with its mark holds every character and always reads back as itself.
    return {FileEncoding{TextEncoding::Utf8, true, false}, {}, true};
}

QString charactersSavingLoses(const QString& text) {
    QString lost;
    QSet<char32_t> seen;
    // Goes by code points, so a character outside the BMP is tested whole and not as two
    // surrogates.
    for (const auto cp : text.toUcs4()) {
        const char32_t c = cp;
        // Each lost character is listed once, in order of first appearance.
        if (c == U'?' || seen.contains(c)) continue;
        seen.insert(c);
        const QString one = characterString(c);
        const QByteArray encoded = toCodePage(one);
        // Comparing the round trip also catches a character that was encoded as some other one,
        // which a test for empty bytes would miss.
        if (encoded.isEmpty() || fromCodePage(encoded) != one) lost += one;
    }
    // Returning on an empty text also protects front() below, which needs at least one character.
    if (!lost.isEmpty() || text.isEmpty()) return lost;
    // Every character survives on its own; the file as a whole must read back as GBK too. A text
    // whose GBK bytes start like a byte-order mark followed by valid UTF-8 or UTF-16 would not.
    if (textFromFileBytes(fileBytesForText(text).value_or(QByteArray())) !=
        textFromFileLines(text + QStringLiteral("\r\n"))) {
        // No single character is to blame, so the first one stands for the whole text: the result
        // must not be empty when the file would read back differently.
        lost = characterString(text.toUcs4().front());
    }
    return lost;
}

namespace {

// The bytes of a file that may be a text: only a regular file of at most kMaxTextFileBytes.
std::optional<QByteArray> readTextFileBytes(const QString& path, TextFileResult* failed) {
    const QFileInfo info(path);
    // Opening a named pipe waits for a writer and a device may never end: neither is opened.
    if (info.exists() && !info.isFile()) {
        *failed = failure(QStringLiteral("它不是普通文件（而是文件夹、设备或管道），未读取"),
                          QStringLiteral("it is not a regular file (a folder, a device or a "
                                         "pipe); it was not read"));
        return std::nullopt;
    }
    // A missing file gets past both checks, with a size of 0, and fails in open(), which supplies
    // the system's reason.
    if (info.size() > kMaxTextFileBytes) {
        *failed = tooLarge(info.size());
        return std::nullopt;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *failed = osFailure(file);
        return std::nullopt;
    }
    // One byte more than allowed tells a file that grew since it was looked at.
    const QByteArray bytes = file.read(kMaxTextFileBytes + 1);
    // A failed read can return an empty array just as an empty file does; only error() tells them
    // apart.
    if (file.error() != QFileDevice::NoError) {
        *failed = osFailure(file);
        return std::nullopt;
    }
    // The bytes read show only that the limit was passed, so the message asks the file for its
    // present size.
    if (bytes.size() > kMaxTextFileBytes) {
        *failed = tooLarge(file.size());
        return std::nullopt;
    }
    return bytes;
}

// Sets ok without looking at decoded.ok: both callers return earlier when decoding failed.
TextFileResult readResult(DecodedText decoded) {
    TextFileResult r;
    r.ok = true;
    r.text = std::move(decoded.text);
    r.encoding = decoded.encoding;
    r.closeRival = decoded.closeRival;
    return r;
}

}  // namespace

TextFileResult readTextFile(const QString& path, TextEncoding encoding) {
    TextFileResult failed;
    const std::optional<QByteArray> bytes = readTextFileBytes(path, &failed);
    if (!bytes) return failed;
    DecodedText decoded = textReadFromFileBytes(*bytes, encoding);
    if (!decoded.ok) return notText(encoding);
    return readResult(std::move(decoded));
}

TextFileResult readTextFileAs(const QString& path, const FileEncoding& encoding) {
    TextFileResult failed;
    const std::optional<QByteArray> bytes = readTextFileBytes(path, &failed);
    if (!bytes) return failed;
    // This path looks for no rival, so closeRival stays empty. The encoding in the result tells
    // whether a mark was really found, whatever the caller passed. Line ends are settled
    // separately below because textReadFromFileBytes is not involved.
    DecodedText decoded = decodeTextBytesAs(*bytes, encoding);
    if (!decoded.ok) return notText(encoding.encoding);
    decoded.text = textFromFileLines(decoded.text);
    return readResult(std::move(decoded));
}

QString readFailureMessage(const QString& path, const TextFileResult& read) {
    // One arg() call with all the strings replaces them in a single pass, so a path containing
    // "%2" is left as it is.
    return QStringLiteral("无法打开文件 %1：%2\r\nThe file %1 could not be read: %3")
        .arg(QDir::toNativeSeparators(path), read.whyChinese, read.whyEnglish);
}

QString readingNotice(const QString& path, const TextFileResult& read) {
    // Unmarked GBK without a close rival is the ordinary case and gives no notice; GBK with a
    // rival still does.
    if (read.encoding == FileEncoding{} && !read.closeRival) return {};
    const QString file = QDir::toNativeSeparators(path);
    QString chinese =
        QStringLiteral("文件 %1 已按 %2 编码读取").arg(file, fileEncodingName(read.encoding, true));
    QString english = QStringLiteral("The file %1 was read as %2")
                          .arg(file, fileEncodingName(read.encoding, false));
    if (read.closeRival) {
        chinese +=
            QStringLiteral("；它也可能是 %1 编码").arg(fileEncodingName(*read.closeRival, true));
        english +=
            QStringLiteral("; it could also be %1").arg(fileEncodingName(*read.closeRival, false));
    }
    return chinese + QStringLiteral("。\r\n") + english + QLatin1Char('.');
}

// The wording says the file was saved, so this belongs after a successful write. It is empty for
// an unchanged GBK plan.
QString savingNotice(const QString& path, const SavePlan& plan, const FileEncoding& wanted) {
    if (plan.encoding == FileEncoding{} && !plan.changed) return {};
    const QString file = QDir::toNativeSeparators(path);
    if (!plan.changed) {
        return QStringLiteral(
                   "文件 %1 已按 %2 编码保存，与打开时相同。\r\n"
                   "The file %1 was saved as %3, the encoding it was opened in.")
            .arg(file, fileEncodingName(plan.encoding, true),
                 fileEncodingName(plan.encoding, false));
    }
    // The Chinese names fill %2 and %3 and the English ones %4 and %5, each pair in the order
    // wanted, then used.
    return QStringLiteral(
               "按 %2 编码保存的文件无法原样读回这段文本，文件 %1 已改按 %3 编码保存。\r\n"
               "Saved as %4 the text would not read back as itself, so the file %1 "
               "was saved as %5.")
        .arg(file, fileEncodingName(wanted, true), fileEncodingName(plan.encoding, true),
             fileEncodingName(wanted, false), fileEncodingName(plan.encoding, false));
}

TextFileResult writeTextFile(const QString& path, const QString& text,
                             const FileEncoding& encoding) {
    // All bytes are made before the file is touched, so a text the encoding cannot hold leaves the
    // file as it was.
    const std::optional<QByteArray> bytes = fileBytesForText(text, encoding);
    if (!bytes) {
        const QString name = fileEncodingName(encoding, false);
        return failure(
            QStringLiteral("%1 编码无法保存这段文本").arg(fileEncodingName(encoding, true)),
            QStringLiteral("%1 cannot hold this text").arg(name));
    }
    if (const std::optional<SystemErrorText> why = saveWhole(path, *bytes))
        return failure(why->chinese, why->english);
    // Only ok and the encoding are filled in; the text is not copied into the result.
    TextFileResult r;
    r.ok = true;
    r.encoding = encoding;
    return r;
}

}  // namespace tavlo
