#include "text/legacy_codecs.h"

#include <windows.h>

namespace tavlo {

namespace {
UINT codePageOf(LegacyCodec codec) {
    return codec == LegacyCodec::Gb18030 ? 54936 : 950;
}
}  // namespace

std::optional<QString> decodeStrictly(LegacyCodec codec, QByteArrayView bytes) {
    if (bytes.isEmpty()) return QString();
    const int length = static_cast<int>(bytes.size());
    // With MB_ERR_INVALID_CHARS the conversion fails on the first sequence the code page lacks.
    const int size = MultiByteToWideChar(codePageOf(codec), MB_ERR_INVALID_CHARS, bytes.data(),
                                         length, nullptr, 0);
    if (size <= 0) return std::nullopt;
    QString out(size, Qt::Uninitialized);
    const int written = MultiByteToWideChar(codePageOf(codec), MB_ERR_INVALID_CHARS, bytes.data(),
                                            length, reinterpret_cast<wchar_t*>(out.data()), size);
    if (written <= 0) return std::nullopt;
    out.truncate(written);
    return out;
}

std::optional<QByteArray> encodeExactly(LegacyCodec codec, const QString& text) {
    if (text.isEmpty()) return QByteArray();
    const auto* wide = reinterpret_cast<const wchar_t*>(text.utf16());
    const int wideLength = static_cast<int>(text.size());
    // Code page 54936 takes no flags and no default-character query; 950 is asked for no best
    // fit. Either way the round trip below decides whether every character was held.
    const DWORD flags = codec == LegacyCodec::Gb18030 ? 0 : WC_NO_BEST_FIT_CHARS;
    const int size = WideCharToMultiByte(codePageOf(codec), flags, wide, wideLength, nullptr, 0,
                                         nullptr, nullptr);
    if (size <= 0) return std::nullopt;
    QByteArray out(size, Qt::Uninitialized);
    const int written = WideCharToMultiByte(codePageOf(codec), flags, wide, wideLength, out.data(),
                                            size, nullptr, nullptr);
    if (written <= 0) return std::nullopt;
    out.truncate(written);
    if (decodeStrictly(codec, out) != text) return std::nullopt;
    return out;
}

}  // namespace tavlo
