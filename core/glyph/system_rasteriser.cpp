#include "glyph/system_rasteriser.h"

#include "glyph/cell_encoding.h"
#include "glyph/cell_placement.h"
#include "glyph/code_page.h"

#include <QCoreApplication>

namespace tavlo {

namespace {

// A character is drawn on a canvas one full cell of the sign in size.
constexpr int kCellRows = kSignGeometry.cellHeight;
constexpr int kCellColumns = kSignGeometry.fullCellWidth;
// Any colour but white: the sampling asks only whether a dot is white.
constexpr ColorRef kInk = rgbColor(1, 0, 0);
constexpr ColorRef kNoBackground = rgbColor(0, 0, 0);

}  // namespace

RowBitmap drawCharacter(char32_t ch, const QFont& font, int vOffset, int hOffset) {
    QImage canvas(kCellColumns, kCellRows, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    // Whatever the font draws outside the canvas is lost here, before any offset applies.
    drawCellText(canvas, &font, 0, 0, characterString(ch), kInk, kNoBackground, true, 0);
    RowBitmap rows{};
    for (int r = 0; r < kCellRows; ++r) {
        for (int c = 0; c < kCellColumns; ++c) {
            const int x = c - hOffset;
            const int y = r - vOffset;
            // A sample point off the canvas reads as invalid, not white: those dots stay unlit.
            if (!canvas.valid(x, y)) continue;
            if ((canvas.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF) continue;
            rows.set(r, c);
        }
    }
    return rows;
}

RowBitmap drawCharacter(char32_t ch, const Typography& typography, RendererSlot& slot) {
    slot.logFont = std::make_unique<CLogFont>();
    slot.font = std::make_unique<FontObject>(fontObjectOf(typography));
    slot.logFont->setLogFont(slot.font.get());
    return drawCharacter(ch, *slot.logFont->Handle(), typography.vOffset, typography.hOffset);
}

bool PreviewCell::lit(int row, int column) const {
    return valid && dots.ink(row, column);
}

PreviewCell previewCell(char32_t ch, const TypographySource& controls,
                        RendererSlot& slot) noexcept {
    try {
        RowBitmap dots = drawCharacter(ch, readTypography(controls), slot);
        // The sign gets only the left half (a half cell's columns) of a half-width character:
        // show no more.
        if (!isDoubleByteOrQuestionMark(ansiCode(ch))) {
            for (int r = 0; r < kCellRows; ++r)
                for (int c = kSignGeometry.halfCellWidth; c < kCellColumns; ++c) dots.clear(r, c);
        }
        return PreviewCell{true, dots};
    } catch (...) {
        // The preview reports nothing: a cell that cannot be drawn is shown dark.
        return PreviewCell{};
    }
}

void SystemGlyphSource::checkReady() const {
    const Typography typography = readTypography(controls_);
    // Every cell of the download is placed as the finished measurement says, not as a sample
    // did; the window keeps handling its events between the slices.
    if (const QFont drawn = renderFont(typography); !placementSettled(drawn))
        settlePlacement(drawn, [] { QCoreApplication::processEvents(); });
}

bool SystemGlyphSource::isFullWidth(int ansiCode) const {
    return isDoubleByteOrQuestionMark(ansiCode);
}

QList<FlaggedCharacter> SystemGlyphSource::check(const QString& text) const {
    return checkSystemGlyphs(text, readTypography(controls_));
}

ColumnGlyph SystemGlyphSource::fullCell(char32_t ch, int) {
    return encodeFullCell(drawCharacter(ch, readTypography(controls_), slot_));
}

HalfColumnGlyph SystemGlyphSource::halfCell(char32_t ch, int) {
    return encodeHalfCell(leftHalfOf(drawCharacter(ch, readTypography(controls_), slot_)));
}

}  // namespace tavlo
