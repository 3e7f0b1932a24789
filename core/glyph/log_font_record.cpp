#include "glyph/log_font_record.h"

#include "glyph/code_page.h"

#include <cmath>

namespace tavlo {

namespace {

// Nearest whole number, halves to even, as the platform converts a floating value.
std::int32_t roundHalfEven(double value) {
    return static_cast<std::int32_t>(std::nearbyint(value));
}

std::array<std::uint8_t, 32> faceNameBytes(const QString& name) {
    // The name, one NUL, blanks up to 32 characters (cut at 32), then into the code page; a
    // double-byte name comes out longer than 32 bytes and the record keeps the first 32.
    QString padded = name + QChar(u'\0');
    padded = padded.leftJustified(32, QLatin1Char(' '), true);
    const QByteArray bytes = toCodePage(padded);
    std::array<std::uint8_t, 32> out{};
    for (int i = 0; i < 32 && i < bytes.size(); ++i)
        out[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(bytes[i]);
    return out;
}

}  // namespace

LogFontRecord makeLogFontRecord(const FontObject& font, float rotation, bool smooth, bool xpOrLater,
                                int dotsPerInch) {
    const std::int32_t turns = roundHalfEven(rotation);
    const bool turned = turns % 360 != 0;
    LogFontRecord r;
    // Size times resolution is exact in ten-thousandths; only the division by 72 is floating.
    const std::int64_t product = font.Size.tenThousandths * dotsPerInch;
    r.lfHeight = roundHalfEven(-(static_cast<double>(product) / 10000.0) / 72.0);
    r.lfWidth = 0;
    r.lfEscapement = roundHalfEven(static_cast<double>(rotation) * 10.0);
    r.lfOrientation = r.lfEscapement;
    r.lfWeight = font.Weight;
    r.lfItalic = font.Italic ? 255 : 0;
    r.lfUnderline = font.Underline ? 255 : 0;
    r.lfStrikeOut = font.Strikethrough ? 255 : 0;
    r.lfCharSet = static_cast<std::uint8_t>(font.Charset);
    if (r.lfCharSet == logfont::kOemCharset && turned) r.lfCharSet = logfont::kAnsiCharset;
    r.lfOutPrecision = turned ? logfont::kOutTtOnlyPrecis : logfont::kOutDefaultPrecis;
    r.lfClipPrecision = 0;
    r.lfQuality = !smooth ? logfont::kProofQuality
                          : (xpOrLater ? logfont::kCleartypeQuality : logfont::kAntialiasedQuality);
    r.lfPitchAndFamily = 0;
    r.lfFaceName = faceNameBytes(font.Name);
    return r;
}

QString faceNameOf(const LogFontRecord& record) {
    int length = 0;
    while (length < 32 && record.lfFaceName[static_cast<std::size_t>(length)] != 0) ++length;
    return fromCodePage(
        QByteArray(reinterpret_cast<const char*>(record.lfFaceName.data()), length));
}

}  // namespace tavlo
