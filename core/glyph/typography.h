#pragma once

#include <QString>

#include <optional>

namespace tavlo {

// Where the system-font rasteriser reads its font name, size and offsets: the typography
// controls of the window, fixed values in the CLI and tests. Read at the moment of every render.
class TypographySource {
  public:
    virtual ~TypographySource() = default;
    virtual QString fontName() const = 0;
    virtual QString sizeText() const = 0;
    virtual QString vOffsetText() const = 0;  // positive moves the glyph down
    virtual QString hOffsetText() const = 0;  // positive moves the glyph right
};

// The start-up values of the window: 黑体, 12, offsets "  0".
class FixedTypography final : public TypographySource {
  public:
    QString fontName() const override { return name; }
    QString sizeText() const override { return size; }
    QString vOffsetText() const override { return vOffset; }
    QString hOffsetText() const override { return hOffset; }

    QString name = QStringLiteral("黑体");
    QString size = QStringLiteral("12");
    QString vOffset = QStringLiteral("  0");
    QString hOffset = QStringLiteral("  0");
};

constexpr int kMaxOffset = 16;
constexpr int kMaxFontSize = 32767;  // the largest size the size box takes

// The whole numbers a field takes, ends included.
struct WholeRange {
    int low;
    int high;
    constexpr bool holds(int v) const { return v >= low && v <= high; }
};
// A font of no size or a negative one draws nothing a sign could show.
constexpr WholeRange kFontSizeRange{1, kMaxFontSize};
constexpr WholeRange kOffsetRange{-kMaxOffset, kMaxOffset};

// The controls read as numbers, ready to render with.
struct Typography {
    QString fontName;  // used unchanged, trailing blanks included
    int size = 12;     // points
    int vOffset = 0;   // -16..16
    int hOffset = 0;   // -16..16
};

// A signed 16-bit whole number: digits with an optional leading minus sign, blanks around allowed.
std::optional<int> readWholeNumber(const QString& text);

// Whether a render takes the text of the size box, of an offset box: the window marks the
// fields that readTypography would refuse.
bool isFontSizeText(const QString& text);
bool isOffsetText(const QString& text);

// Reads all four controls. Throws GlyphError naming the field and its text when the size or an
// offset is not a whole number, or lies outside its range (size 1..32767, offsets -16..16).
Typography readTypography(const TypographySource& source);

}  // namespace tavlo
