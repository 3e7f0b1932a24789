#include "typography.h"

#include "glyph_error.h"

#include <limits>

namespace tavlo {

std::optional<int> readWholeNumber(const QString& text) {
    const QString t = text.trimmed();
    const bool negative = t.startsWith(QLatin1Char('-'));
    const QStringView digits = QStringView(t).mid(negative ? 1 : 0);
    if (digits.isEmpty() || digits.size() > 6) return std::nullopt;
    long value = 0;
    for (QChar c : digits) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
    }
    if (negative) value = -value;
    if (value < std::numeric_limits<std::int16_t>::min() ||
        value > std::numeric_limits<std::int16_t>::max()) {
        return std::nullopt;
    }
    return static_cast<int>(value);
}

namespace {

[[noreturn]] void notAWholeNumber(const QString& fieldZh, const QString& fieldEn,
                                  const QString& text) {
    throw GlyphError(QStringLiteral("%1“%2”不是整数").arg(fieldZh, text),
                     QStringLiteral("%1 \"%2\" is not a whole number").arg(fieldEn, text));
}

int readOffset(const QString& fieldZh, const QString& fieldEn, const QString& text) {
    const auto value = readWholeNumber(text);
    if (!value) notAWholeNumber(fieldZh, fieldEn, text);
    if (*value < -kMaxOffset || *value > kMaxOffset) {
        throw GlyphError(QStringLiteral("%1“%2”超出 -16..16 的范围").arg(fieldZh, text),
                         QStringLiteral("%1 \"%2\" is outside -16..16").arg(fieldEn, text));
    }
    return *value;
}

}  // namespace

Typography readTypography(const TypographySource& source) {
    Typography t;
    t.fontName = source.fontName();
    const QString sizeText = source.sizeText();
    const auto size = readWholeNumber(sizeText);
    if (!size) notAWholeNumber(QStringLiteral("字体大小"), QStringLiteral("font size"), sizeText);
    // A font of no size or a negative one draws nothing a sign could show.
    if (*size <= 0) {
        throw GlyphError(QStringLiteral("字体大小“%1”必须大于 0").arg(sizeText),
                         QStringLiteral("font size \"%1\" must be above 0").arg(sizeText));
    }
    t.size = *size;
    t.vOffset = readOffset(QStringLiteral("上下偏移"), QStringLiteral("up-down offset"),
                           source.vOffsetText());
    t.hOffset = readOffset(QStringLiteral("左右偏移"), QStringLiteral("left-right offset"),
                           source.hOffsetText());
    return t;
}

}  // namespace tavlo
