#include "text/legacy_codecs.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace tavlo {

namespace {
// Qt converts through ICU; "Big5" is ICU's windows-950, the Big5 that Windows editors write.
const char* icuName(LegacyCodec codec) {
    return codec == LegacyCodec::Gb18030 ? "GB18030" : "Big5";
}
}  // namespace

std::optional<QString> decodeStrictly(LegacyCodec codec, QByteArrayView bytes) {
    // A fresh decoder: its error flag covers these bytes only, a cut sequence at the end included.
    QStringDecoder decoder(icuName(codec), QStringConverter::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (!decoder.isValid() || decoder.hasError()) return std::nullopt;
    return text;
}

std::optional<QByteArray> encodeExactly(LegacyCodec codec, const QString& text) {
    QStringEncoder encoder(icuName(codec), QStringConverter::Flag::Stateless);
    QByteArray bytes = encoder.encode(text);
    if (!encoder.isValid() || encoder.hasError()) return std::nullopt;
    // A character the converter maps to a look-alike would not come back as itself.
    if (decodeStrictly(codec, bytes) != text) return std::nullopt;
    return bytes;
}

}  // namespace tavlo
