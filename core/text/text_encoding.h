#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace tavlo {

// How the bytes of a text file are turned into text, and how a text is written back.
//
// A byte-order mark decides. Without one, every encoding the file is valid in is a reading, and
// the most plausible reading as a sign text wins (reading_score.h): GBK, the programs' own
// format, or GB18030 where the file has GB18030's four-byte sequences; UTF-8, what Linux editors
// write without a mark; Big5, from Taiwan's and Hong Kong's editors; UTF-16 (Notepad's
// "Unicode"), little- or big-endian. Neither validity nor a fixed order can decide: UTF-8 hanzi
// are often valid GBK, Big5 nearly always is, and many GBK texts (营业 is D3 AA D2 B5) are valid
// UTF-8. A tie goes to the encoding listed first.
enum class TextEncoding { Auto, Gbk, Gb18030, Big5, Utf8, Utf16 };

// The names the CLI's --encoding takes: auto, gbk, gb18030, big5, utf-8, utf-16.
std::optional<TextEncoding> textEncodingNamed(const QString& name);
QString textEncodingName(TextEncoding encoding);
// For a usage message: "auto, gbk, gb18030, big5, utf-8 or utf-16".
QString textEncodingNames();

// What a file was read as, so that saving can write it the same way.
struct FileEncoding {
    TextEncoding encoding = TextEncoding::Gbk;
    bool byteOrderMark = false;  // UTF-8 and UTF-16
    bool bigEndian = false;      // UTF-16
    friend bool operator==(const FileEncoding&, const FileEncoding&) = default;
};

// "GBK", "UTF-8", "带 BOM 的 UTF-8" / "UTF-8 with a byte-order mark", "UTF-16 LE", ...
QString fileEncodingName(const FileEncoding& encoding, bool chinese);

struct DecodedText {
    bool ok = false;
    QString text;  // the characters, byte-order mark removed, line ends as in the file
    FileEncoding encoding;
    // Another valid reading that gives other characters and scores within kCloseReadings of
    // the one taken: the file could have been that too.
    std::optional<FileEncoding> closeRival;
};

// Decodes the whole file. Fails (ok false) when the bytes are not valid in the chosen encoding,
// or under `Auto` valid in none of them: nothing is guessed. A forced UTF-16 without a mark is
// little-endian, as Windows writes it.
DecodedText decodeTextBytes(const QByteArray& bytes, TextEncoding encoding);

// The bytes read strictly as `encoding`: its mark taken off where the encoding has one and the
// bytes start with it.
DecodedText decodeTextBytesAs(const QByteArray& bytes, const FileEncoding& encoding);

// The text in the encoding, with the mark when it has one; nothing when the encoding cannot
// hold every character (GBK and Big5; the Unicode encodings and GB18030 hold all).
std::optional<QByteArray> encodeTextBytes(const QString& text, const FileEncoding& encoding);

}  // namespace tavlo
