#include "glyph/cell_encoding.h"
#include "glyph/cell_placement.h"
#include "glyph/clog_font.h"
#include "glyph/code_page.h"
#include "glyph/font_substitutes.h"
#include "glyph/glyph_preflight.h"
#include "glyph/glyph_preflight_text.h"
#include "glyph/system_rasteriser.h"

#include <QHash>
#include <QPainter>
#include <QRawFont>

#include <optional>

namespace tavlo {

namespace {

// Every dot `font` draws for `ch` placed as the cell places it, on a canvas with room all round.
int wholeInk(const QFont& font, char32_t ch) {
    constexpr int kMargin = 48;
    QImage canvas(2 * kMargin + kSignGeometry.fullCellWidth, 2 * kMargin + kSignGeometry.cellHeight,
                  QImage::Format_RGB32);
    canvas.fill(Qt::white);
    {
        QPainter p(&canvas);
        p.setRenderHint(QPainter::TextAntialiasing, false);
        p.setFont(font);
        p.setPen(Qt::black);
        p.drawText(kMargin + cellLeft(font, ch), kMargin + cellBaseline(font, ch),
                   characterString(ch));
    }
    int ink = 0;
    for (int y = 0; y < canvas.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(canvas.constScanLine(y));
        for (int x = 0; x < canvas.width(); ++x) ink += (row[x] & 0xFFFFFF) != 0xFFFFFF;
    }
    return ink;
}

// The dots the sign stores of a drawing: all the columns of a full cell, the left half of a half.
int storedInk(const RowBitmap& rows, bool fullCell) {
    return fullCell ? rows.inkCount() : leftHalfOf(rows).inkCount();
}

}  // namespace

QList<FlaggedCharacter> checkSystemGlyphs(const QString& text, const Typography& typography) {
    // The font a render builds (renderFont is the download's own).
    const QFont asked = renderFont(typography);
    const auto render = [&](char32_t code) {
        return drawCharacter(code, asked, typography.vOffset, typography.hOffset);
    };

    QHash<QString, QRawFont> faces;
    // A character is checked once however often the text holds it: the verdict of each, as
    // the flag without its position, or none.
    QHash<QString, std::optional<FlaggedCharacter>> verdicts;
    const auto verdictOf = [&](const QString& character,
                               char32_t code) -> std::optional<FlaggedCharacter> {
        const bool fullCell = isDoubleByteOrQuestionMark(ansiCode(code));
        // A blank or invisible character GBK lacks (the others are not asked about) takes a
        // full-width cell, as every character outside GBK does, mostly without a dot in it. One
        // that a font draws after all (a control's code box, a prepended Arabic sign) is checked
        // like any other shape.
        if (preflight::showsNoInk(code) && storedInk(render(code), fullCell) == 0)
            return FlaggedCharacter{0, character, GlyphFlag::BlankWideCell, {}, {}};
        const QFont font = fontForCharacter(asked, code);
        auto face = faces.constFind(font.key());
        if (face == faces.cend()) face = faces.insert(font.key(), QRawFont::fromFont(font));
        if (!face->supportsCharacter(code))
            return FlaggedCharacter{0, character, GlyphFlag::NotInFont, {}, {}};
        const int drawn = wholeInk(font, code);
        const int kept = storedInk(render(code), fullCell);
        if (kept < drawn)
            return FlaggedCharacter{
                0, character, GlyphFlag::LosesInk, QString::number(drawn - kept), {}};
        return std::nullopt;
    };
    QList<FlaggedCharacter> flags;
    preflight::forEachCheckedCharacter(
        text, [&](int position, const QString& character, char32_t code) {
            auto known = verdicts.constFind(character);
            if (known == verdicts.cend())
                known = verdicts.insert(character, verdictOf(character, code));
            if (!*known) return;
            FlaggedCharacter flagged = **known;
            flagged.position = position;
            flags.append(flagged);
        });
    return flags;
}

}  // namespace tavlo
