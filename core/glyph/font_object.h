#pragma once

#include <QString>

#include <cstdint>

namespace tavlo {

// A point size as the standard font object holds it: a decimal with four places, kept exactly
// (12 pt is 120000 ten-thousandths).
struct FontSize {
    std::int64_t tenThousandths = 0;
    static constexpr FontSize points(int whole) { return FontSize{std::int64_t{whole} * 10000}; }
    friend bool operator==(const FontSize&, const FontSize&) = default;
};

// The font description CLogFont builds its font from. Attributes nobody sets keep the
// platform's defaults: normal weight, no style flags, the default character set.
struct FontObject {
    static constexpr int kDefaultCharset = 1;  // DEFAULT_CHARSET

    bool Bold = false;
    int Charset = kDefaultCharset;  // a Windows character-set number 0..255
    bool Italic = false;
    QString Name;
    FontSize Size;
    bool Strikethrough = false;
    bool Underline = false;
    int Weight = 400;  // 400 normal, 700 bold

    friend bool operator==(const FontObject&, const FontObject&) = default;
};

}  // namespace tavlo
