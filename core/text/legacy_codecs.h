#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

namespace tavlo {

// The Chinese code pages other than GBK that sign texts arrive in: GB18030 (GBK's superset, with
// four-byte sequences for every other character) and Big5 (Taiwan's and Hong Kong's editors).
// GBK itself is the system's code page (glyph/code_page.h).
enum class LegacyCodec { Gb18030, Big5 };

// The text, or nothing when a byte sequence is not a character of the code page.
std::optional<QString> decodeStrictly(LegacyCodec codec, QByteArrayView bytes);

// The bytes, or nothing when the code page cannot hold every character of the text.
std::optional<QByteArray> encodeExactly(LegacyCodec codec, const QString& text);

}  // namespace tavlo
