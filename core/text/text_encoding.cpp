#include "text/text_encoding.h"

#include "glyph/code_page.h"

#include <QStringDecoder>

namespace tavlo {

namespace {

const QByteArray kUtf8Bom("\xEF\xBB\xBF");
const QByteArray kUtf16LeBom("\xFF\xFE");
const QByteArray kUtf16BeBom("\xFE\xFF");

// The text, or nothing when a byte sequence is not valid in `encoding`.
std::optional<QString> strictDecode(QStringConverter::Encoding encoding, QByteArrayView bytes) {
    QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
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

DecodedText decoded(std::optional<QString> text) {
    if (!text) return {};
    return {true, std::move(*text)};
}

DecodedText decodeUtf16(const QByteArray& bytes) {
    // Without a mark, little-endian: what Windows writes.
    QStringConverter::Encoding order = QStringConverter::Utf16LE;
    QByteArrayView body(bytes);
    if (bytes.startsWith(kUtf16BeBom)) {
        order = QStringConverter::Utf16BE;
        body = body.sliced(2);
    } else if (bytes.startsWith(kUtf16LeBom)) {
        body = body.sliced(2);
    }
    if (body.size() % 2 != 0) return {};
    return decoded(strictDecode(order, body));
}

DecodedText decodeUtf8(const QByteArray& bytes) {
    QByteArrayView body(bytes);
    if (bytes.startsWith(kUtf8Bom)) body = body.sliced(kUtf8Bom.size());
    return decoded(strictDecode(QStringConverter::Utf8, body));
}

}  // namespace

std::optional<TextEncoding> textEncodingNamed(const QString& name) {
    const QString n = name.toLower();
    if (n == QLatin1String("auto")) return TextEncoding::Auto;
    if (n == QLatin1String("gbk")) return TextEncoding::Gbk;
    if (n == QLatin1String("utf-8") || n == QLatin1String("utf8")) return TextEncoding::Utf8;
    if (n == QLatin1String("utf-16") || n == QLatin1String("utf16")) return TextEncoding::Utf16;
    return std::nullopt;
}

QString textEncodingName(TextEncoding encoding) {
    switch (encoding) {
        case TextEncoding::Auto:
            return QStringLiteral("auto");
        case TextEncoding::Gbk:
            return QStringLiteral("GBK");
        case TextEncoding::Utf8:
            return QStringLiteral("UTF-8");
        case TextEncoding::Utf16:
            return QStringLiteral("UTF-16");
    }
    return {};
}

DecodedText decodeTextBytes(const QByteArray& bytes, TextEncoding encoding) {
    switch (encoding) {
        case TextEncoding::Gbk:
            return decoded(strictGbk(bytes));
        case TextEncoding::Utf8:
            return decodeUtf8(bytes);
        case TextEncoding::Utf16:
            return decodeUtf16(bytes);
        case TextEncoding::Auto:
            break;
    }
    // A byte-order mark decides, when what follows it is valid in that encoding; a GBK text
    // that happens to start with the same bytes is read as GBK.
    if (bytes.startsWith(kUtf8Bom)) {
        if (DecodedText utf8 = decodeUtf8(bytes); utf8.ok) return utf8;
    }
    if (bytes.startsWith(kUtf16LeBom) || bytes.startsWith(kUtf16BeBom)) {
        if (DecodedText utf16 = decodeUtf16(bytes); utf16.ok) return utf16;
    }
    if (std::optional<QString> gbk = strictGbk(bytes)) return {true, *gbk};
    return decodeUtf8(bytes);
}

}  // namespace tavlo
