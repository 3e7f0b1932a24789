#include "message/json_position.h"

namespace tavlo {

TextPosition textPositionAt(const QByteArray& bytes, qsizetype offset) {
    TextPosition at;
    const qsizetype end = std::min(offset, bytes.size());
    for (qsizetype i = 0; i < end; ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b == '\n' || (b == '\r' && (i + 1 >= bytes.size() || bytes[i + 1] != '\n'))) {
            ++at.line;
            at.column = 1;
        } else if (b == '\r') {
            // The CR of a CR LF: the LF ends the line.
        } else if ((b & 0xC0) != 0x80) {
            // A continuation byte belongs to the character its lead byte began.
            ++at.column;
        }
    }
    return at;
}

}  // namespace tavlo
