/*
 * Turns the texts of the size and offset boxes into bounded integers. The yes/no tests and
 * readTypography share readWholeNumber and the same range constants, so a field passes its test
 * exactly when readTypography accepts it. readTypography checks size, then vertical, then
 * horizontal offset, and the first bad one ends the read with a bilingual GlyphError.
 */
#include "glyph/typography.h"

#include "glyph/glyph_error.h"

#include <algorithm>
#include <limits>

namespace tavlo {

std::optional<int> readWholeNumber(const QString& text) {
    const QString t = text.trimmed();
    const bool negative = t.startsWith(QLatin1Char('-'));
    const QStringView digits = QStringView(t).mid(negative ? 1 : 0);
    // An empty text or a lone minus leaves no digits. Six digits keep value at 999999 or below, so
    // the sum cannot overflow.
    if (digits.isEmpty() || digits.size() > 6) return std::nullopt;
    long value = 0;
    for (QChar c : digits) {
        // Only ASCII digits pass: QChar::isDigit would also take digits of other scripts, for
        // which subtracting u'0' gives no digit value.
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
    }
    // The sign goes on before the range test, so "-32768" is read while "32768" is refused.
    if (negative) value = -value;
    if (value < std::numeric_limits<std::int16_t>::min() ||
        value > std::numeric_limits<std::int16_t>::max()) {
        return std::nullopt;
    }
    return static_cast<int>(value);
}

namespace {

// Digits with an optional leading minus sign, blanks around allowed, of any length.
bool looksWhole(const QString& text) {
    const QString t = text.trimmed();
    const QStringView digits = QStringView(t).mid(t.startsWith(QLatin1Char('-')) ? 1 : 0);
    return !digits.isEmpty() && std::all_of(digits.begin(), digits.end(), [](QChar c) {
        return c >= QLatin1Char('0') && c <= QLatin1Char('9');
    });
}

// A whole number from `low` to `high`; the message names the field, its text and the range.
int readInRange(const QString& fieldZh, const QString& fieldEn, const QString& text,
                WholeRange range) {
    const int low = range.low;
    const int high = range.high;
    const auto value = readWholeNumber(text);
    // Separates two causes of an empty value: "12a" is no whole number, while "1234567" is one too
    // long to read and gets the range message below.
    if (!value && !looksWhole(text)) {
        throw GlyphError(QStringLiteral("%1“%2”不是整数").arg(fieldZh, text),
                         QStringLiteral("%1 \"%2\" is not a whole number").arg(fieldEn, text));
    }
    if (!value || !range.holds(*value)) {
        throw GlyphError(
            QStringLiteral("%1“%2”超出 %3..%4 的范围").arg(fieldZh, text).arg(low).arg(high),
            QStringLiteral("%1 \"%2\" is outside %3..%4").arg(fieldEn, text).arg(low).arg(high));
    }
    return *value;
}

}  // namespace

bool isFontSizeText(const QString& text) {
    const std::optional<int> v = readWholeNumber(text);
    return v && kFontSizeRange.holds(*v);
}

bool isOffsetText(const QString& text) {
    const std::optional<int> v = readWholeNumber(text);
    return v && kOffsetRange.holds(*v);
}

Typography readTypography(const TypographySource& source) {
    Typography t;
    t.fontName = source.fontName();
    t.size = readInRange(QStringLiteral("字体大小"), QStringLiteral("font size"), source.sizeText(),
                         kFontSizeRange);
    t.vOffset = readInRange(QStringLiteral("上下偏移"), QStringLiteral("up-down offset"),
                            source.vOffsetText(), kOffsetRange);
    t.hOffset = readInRange(QStringLiteral("左右偏移"), QStringLiteral("left-right offset"),
                            source.hOffsetText(), kOffsetRange);
    return t;
}

}  // namespace tavlo
