#include "text/text_encoding.h"

#include "glyph/code_page.h"
#include "text/legacy_codecs.h"
#include "text/reading_score.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <QStringList>

#include <algorithm>

namespace tavlo {

namespace {

const QByteArray kUtf8Bom("\xEF\xBB\xBF");
const QByteArray kUtf16LeBom("\xFF\xFE");
const QByteArray kUtf16BeBom("\xFE\xFF");

struct NamedEncoding {
    TextEncoding encoding;
    const char* name;     // as --encoding takes it
    const char* display;  // as messages show it
};

const NamedEncoding kNames[] = {
    {TextEncoding::Auto, "auto", "auto"},          {TextEncoding::Gbk, "gbk", "GBK"},
    {TextEncoding::Gb18030, "gb18030", "GB18030"}, {TextEncoding::Big5, "big5", "Big5"},
    {TextEncoding::Utf8, "utf-8", "UTF-8"},        {TextEncoding::Utf16, "utf-16", "UTF-16"},
};

// The text, or nothing when a byte sequence is not valid in `encoding`.
std::optional<QString> strictUnicode(QStringConverter::Encoding encoding, QByteArrayView bytes) {
    // Every character is kept: a mark is taken off by the rule that reads it, not by Qt, so a
    // text that itself starts with U+FEFF keeps it.
    QStringDecoder decoder(
        encoding, QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    QString text = decoder.decode(bytes);  // decode() is lazy: converting runs it
    if (decoder.hasError()) return std::nullopt;
    return text;
}

std::optional<QString> strictGbk(QByteArrayView bytes) {
    bool valid = false;
    QString text = fromCodePageChecked(bytes.toByteArray(), &valid);
    if (!valid) return std::nullopt;
    return text;
}

std::optional<QString> strictUtf16(QByteArrayView body, bool bigEndian) {
    if (body.size() % 2 != 0) return std::nullopt;
    return strictUnicode(bigEndian ? QStringConverter::Utf16BE : QStringConverter::Utf16LE, body);
}

// The body of `bytes` read as `encoding`, the mark (if the encoding has one) already taken off.
std::optional<QString> strictRead(QByteArrayView body, const FileEncoding& encoding) {
    switch (encoding.encoding) {
        case TextEncoding::Gbk:
            return strictGbk(body);
        case TextEncoding::Gb18030:
            return decodeStrictly(LegacyCodec::Gb18030, body);
        case TextEncoding::Big5:
            return decodeStrictly(LegacyCodec::Big5, body);
        case TextEncoding::Utf8:
            return strictUnicode(QStringConverter::Utf8, body);
        case TextEncoding::Utf16:
            return strictUtf16(body, encoding.bigEndian);
        case TextEncoding::Auto:
            break;
    }
    return std::nullopt;
}

CommonHanzi commonHanziOf(TextEncoding encoding) {
    switch (encoding) {
        case TextEncoding::Gbk:
        case TextEncoding::Gb18030:
            return CommonHanzi::Simplified;
        case TextEncoding::Big5:
            return CommonHanzi::Traditional;
        default:
            return CommonHanzi::Both;
    }
}

DecodedText readAs(QByteArrayView body, const FileEncoding& encoding) {
    std::optional<QString> text = strictRead(body, encoding);
    if (!text) return {};
    return {true, std::move(*text), encoding, std::nullopt};
}

// The file as its byte-order mark says, when it has one and what follows is valid: a GBK text
// that merely starts with the same bytes (锘 is EF BB) is read by the rule for unmarked files.
std::optional<DecodedText> readByMark(const QByteArray& bytes) {
    struct Mark {
        const QByteArray& bytes;
        FileEncoding encoding;
    };
    const Mark marks[] = {
        {kUtf8Bom, {TextEncoding::Utf8, true, false}},
        {kUtf16LeBom, {TextEncoding::Utf16, true, false}},
        {kUtf16BeBom, {TextEncoding::Utf16, true, true}},
    };
    for (const Mark& mark : marks) {
        if (!bytes.startsWith(mark.bytes)) continue;
        DecodedText read = readAs(QByteArrayView(bytes).sliced(mark.bytes.size()), mark.encoding);
        if (read.ok) return read;
    }
    return std::nullopt;
}

// Almost any even number of bytes is valid UTF-16: without its mark a UTF-16 reading must also
// look like text (a UTF-16 sign text scores near 1, the UTF-16 reading of other bytes gives
// scattered ideographs, Yi and Hangul and scores below 0.3), or a file that is no text at all
// would be read as one.
constexpr double kUnmarkedUtf16AtLeast = 0.5;

// The readings of an unmarked file, in the order that breaks a tie. GB18030 is GBK's superset
// and only read where GBK is not valid, so a GBK file is never called GB18030.
DecodedText readByPlausibility(const QByteArray& bytes) {
    const FileEncoding candidates[] = {
        {TextEncoding::Gbk, false, false},   {TextEncoding::Gb18030, false, false},
        {TextEncoding::Utf8, false, false},  {TextEncoding::Big5, false, false},
        {TextEncoding::Utf16, false, false}, {TextEncoding::Utf16, false, true},
    };
    struct Reading {
        DecodedText read;
        double score;
    };
    QList<Reading> readings;
    bool gbkValid = false;
    for (const FileEncoding& candidate : candidates) {
        if (candidate.encoding == TextEncoding::Gb18030 && gbkValid) continue;
        DecodedText read = readAs(bytes, candidate);
        if (!read.ok) continue;
        if (candidate.encoding == TextEncoding::Gbk) gbkValid = true;
        const double score = readingScore(read.text, commonHanziOf(candidate.encoding));
        if (candidate.encoding == TextEncoding::Utf16 && score < kUnmarkedUtf16AtLeast) continue;
        readings.append({std::move(read), score});
    }
    if (readings.isEmpty()) return {};
    // The first of equal scores: a tie goes to the encoding listed first.
    const auto best =
        std::max_element(readings.cbegin(), readings.cend(),
                         [](const Reading& a, const Reading& b) { return a.score < b.score; });
    DecodedText chosen = best->read;
    double rivalScore = -1;
    for (const Reading& r : readings) {
        if (r.read.text == chosen.text || r.score <= rivalScore) continue;
        if (best->score - r.score < kCloseReadings - 1e-9) {  // 1 - 0.9 is not below 0.1
            chosen.closeRival = r.read.encoding;
            rivalScore = r.score;
        }
    }
    return chosen;
}

}  // namespace

std::optional<TextEncoding> textEncodingNamed(const QString& name) {
    QString n = name.toLower();
    n.remove(QLatin1Char('-'));
    for (const NamedEncoding& e : kNames) {
        if (n == QString::fromLatin1(e.name).remove(QLatin1Char('-'))) return e.encoding;
    }
    return std::nullopt;
}

QString textEncodingName(TextEncoding encoding) {
    for (const NamedEncoding& e : kNames) {
        if (e.encoding == encoding) return QString::fromLatin1(e.display);
    }
    return {};
}

QString textEncodingNames() {
    QStringList names;
    for (const NamedEncoding& e : kNames) names << QString::fromLatin1(e.name);
    const QString last = names.takeLast();
    return names.join(QStringLiteral(", ")) + QStringLiteral(" or ") + last;
}

QString fileEncodingName(const FileEncoding& encoding, bool chinese) {
    QString name = textEncodingName(encoding.encoding);
    if (encoding.encoding == TextEncoding::Utf16) {
        name += encoding.bigEndian ? QStringLiteral(" BE") : QStringLiteral(" LE");
    }
    if (!encoding.byteOrderMark) return name;
    return chinese ? QStringLiteral("带 BOM 的 %1").arg(name)
                   : QStringLiteral("%1 with a byte-order mark").arg(name);
}

DecodedText decodeTextBytes(const QByteArray& bytes, TextEncoding encoding) {
    switch (encoding) {
        case TextEncoding::Auto:
            break;
        case TextEncoding::Utf8:
        case TextEncoding::Utf16: {
            // A forced Unicode encoding still takes its own mark off (and a UTF-16 mark tells
            // the byte order).
            if (std::optional<DecodedText> marked = readByMark(bytes);
                marked && marked->encoding.encoding == encoding) {
                return *marked;
            }
            return readAs(bytes, {encoding, false, false});
        }
        default:
            return readAs(bytes, {encoding, false, false});
    }
    if (std::optional<DecodedText> marked = readByMark(bytes)) return *marked;
    return readByPlausibility(bytes);
}

DecodedText decodeTextBytesAs(const QByteArray& bytes, const FileEncoding& encoding) {
    if (std::optional<DecodedText> marked = readByMark(bytes);
        marked && marked->encoding.encoding == encoding.encoding &&
        marked->encoding.bigEndian == encoding.bigEndian) {
        return *marked;
    }
    FileEncoding unmarked = encoding;
    unmarked.byteOrderMark = false;
    return readAs(bytes, unmarked);
}

std::optional<QByteArray> encodeTextBytes(const QString& text, const FileEncoding& encoding) {
    switch (encoding.encoding) {
        case TextEncoding::Auto:
        case TextEncoding::Gbk: {
            const QByteArray bytes = toCodePage(text);
            if (fromCodePage(bytes) != text) return std::nullopt;
            return bytes;
        }
        case TextEncoding::Gb18030:
            return encodeExactly(LegacyCodec::Gb18030, text);
        case TextEncoding::Big5:
            return encodeExactly(LegacyCodec::Big5, text);
        case TextEncoding::Utf8:
            return (encoding.byteOrderMark ? kUtf8Bom : QByteArray()) + text.toUtf8();
        case TextEncoding::Utf16: {
            QStringEncoder encoder(
                encoding.bigEndian ? QStringConverter::Utf16BE : QStringConverter::Utf16LE,
                encoding.byteOrderMark ? QStringConverter::Flag::WriteBom
                                       : QStringConverter::Flag::Default);
            return QByteArray(encoder.encode(text));
        }
    }
    return std::nullopt;
}

}  // namespace tavlo
