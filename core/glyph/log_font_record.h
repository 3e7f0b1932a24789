#pragma once

#include "glyph/font_object.h"

#include <array>
#include <cstdint>

namespace tavlo {

// The fields of a Windows LOGFONT, filled the way the font object asks for its font. Kept as a
// record of its own so that the mapping can be checked at any resolution without a screen.
struct LogFontRecord {
    std::int32_t lfHeight = 0;
    std::int32_t lfWidth = 0;
    std::int32_t lfEscapement = 0;
    std::int32_t lfOrientation = 0;
    std::int32_t lfWeight = 0;
    std::uint8_t lfItalic = 0;
    std::uint8_t lfUnderline = 0;
    std::uint8_t lfStrikeOut = 0;
    std::uint8_t lfCharSet = 0;
    std::uint8_t lfOutPrecision = 0;
    std::uint8_t lfClipPrecision = 0;
    std::uint8_t lfQuality = 0;
    std::uint8_t lfPitchAndFamily = 0;
    std::array<std::uint8_t, 32> lfFaceName{};
};

namespace logfont {
constexpr std::uint8_t kAnsiCharset = 0;
constexpr std::uint8_t kOemCharset = 255;
constexpr std::uint8_t kOutDefaultPrecis = 0;
constexpr std::uint8_t kOutTtOnlyPrecis = 7;
constexpr std::uint8_t kProofQuality = 2;
constexpr std::uint8_t kAntialiasedQuality = 4;
constexpr std::uint8_t kCleartypeQuality = 5;
}  // namespace logfont

// The record for a font at `dotsPerInch` vertical resolution, turned by `rotation` degrees.
// `smooth` asks for smoothed text (ClearType on XP and later, plain antialiasing before).
LogFontRecord makeLogFontRecord(const FontObject& font, float rotation, bool smooth, bool xpOrLater,
                                int dotsPerInch);

// The face name the record carries: its bytes up to the first NUL, read in the code page.
QString faceNameOf(const LogFontRecord& record);

}  // namespace tavlo
