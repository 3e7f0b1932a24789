#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace tavlo {

// How the bytes of a text file are turned into text.
//
// GBK is the programs' own format: they write GBK without a byte-order mark, so every file they
// saved must read back as GBK. Many GBK texts are valid UTF-8 too (营业 is D3 AA D2 B5, and about
// a fifth of the common hanzi have such codes), so valid UTF-8 alone says nothing. `Auto` reads
// UTF-8 only when the file says so with its byte-order mark or when its bytes cannot be GBK and
// are valid UTF-8, and UTF-16 (Notepad's "Unicode") only with its byte-order mark.
enum class TextEncoding { Auto, Gbk, Utf8, Utf16 };

// The names the CLI's --encoding takes: gbk, utf-8, utf-16, auto.
std::optional<TextEncoding> textEncodingNamed(const QString& name);
QString textEncodingName(TextEncoding encoding);

struct DecodedText {
    bool ok = false;
    QString text;  // the characters, byte-order mark removed, line ends as in the file
};

// Decodes the whole file. Fails (ok false) when the bytes are not valid in the chosen encoding,
// or under `Auto` valid in none of the encodings the rule allows: nothing is guessed.
DecodedText decodeTextBytes(const QByteArray& bytes, TextEncoding encoding);

}  // namespace tavlo
