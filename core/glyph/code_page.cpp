#include "glyph/code_page.h"

#include <cstdint>

namespace tavlo {

int ansiCode(char32_t ch) {
    const QByteArray bytes = toCodePage(characterString(ch));
    if (bytes.size() == 1) return static_cast<unsigned char>(bytes[0]);
    if (bytes.size() == 2) {
        // Lead byte * 256 + trail byte, read as a signed 16-bit number: lead bytes are 0x81 or
        // above, so every double-byte character comes out negative.
        const int code =
            static_cast<unsigned char>(bytes[0]) * 256 + static_cast<unsigned char>(bytes[1]);
        return static_cast<std::int16_t>(code);
    }
    // Nothing the code page can hold (a lone surrogate half): what the conversion writes instead.
    return '?';
}

}  // namespace tavlo
