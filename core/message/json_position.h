#pragma once

#include <QByteArray>

namespace tavlo {

// A place in a text file as an editor shows it: 1-based line and column, the column counted in
// characters (a hanzi is one column, whatever its UTF-8 bytes).
struct TextPosition {
    int line = 1;
    int column = 1;
    bool operator==(const TextPosition&) const = default;
};

// The place of byte `offset` of UTF-8 `bytes`, as QJsonParseError gives it: where Qt's parser
// stopped, which is the bad token itself or the character after its first one. A line ends at LF,
// at CR LF (one line end) or at a CR alone; an offset past the end is the place after the last
// byte.
TextPosition textPositionAt(const QByteArray& bytes, qsizetype offset);

}  // namespace tavlo
