#include "font_list.h"
#include "glyph/cell_placement.h"
#include "glyph/clog_font.h"
#include "glyph/code_page.h"
#include "glyph/font_substitutes.h"
#include "glyph/log_font_record.h"
#include "glyph/system_rasteriser.h"

#include <QPainter>
#include <QSet>

#include <gtest/gtest.h>

using namespace tavlo;

namespace {

// Every dot the font draws for `ch` at the cell's origin, on a canvas with room all around.
int wholeInk(const QString& name, int points, QChar ch) {
    FontObject object;
    object.Name = name;
    object.Size = FontSize::points(points);
    const QFont asked =
        qtFontOf(makeLogFontRecord(object, 0.0f, false, true, screenDotsPerInchY()));
    const QFont font = fontForCharacter(asked, ch.unicode());
    QImage big(64, 64, QImage::Format_RGB32);
    big.fill(Qt::white);
    QPainter p(&big);
    p.setRenderHint(QPainter::TextAntialiasing, false);
    p.setFont(font);
    p.setPen(QColor(1, 0, 0));
    p.drawText(24 + cellLeft(font, ch.unicode()), 24 + cellBaseline(font, ch.unicode()),
               QString(ch));
    p.end();
    int ink = 0;
    for (int y = 0; y < big.height(); ++y)
        for (int x = 0; x < big.width(); ++x) ink += big.pixel(x, y) != 0xFFFFFFFF;
    return ink;
}

// The dots of the 8 x 16 half cell that the sign stores for `ch`.
int halfCellInk(const RowBitmap& rows) {
    int ink = 0;
    for (int r = 0; r < 16; ++r)
        for (int c = 0; c < 8; ++c) ink += rows.ink(r, c);
    return ink;
}

}  // namespace

// A half cell keeps columns 0..7: with every face of the font list at the default size, each
// printable ASCII character keeps all its ink there, top rows and descenders included.
TEST(GlyphFit, PrintableAsciiFitsTheHalfCellInEveryListedFont) {
    installFontSubstitutes();
    QSet<QString> seen;
    RendererSlot slot;
    int lost = 0;
    for (const QString& name : fontNameEntries()) {
        if (seen.contains(name)) continue;
        seen.insert(name);
        for (char16_t c = u'!'; c <= u'~'; ++c) {
            const QChar ch(c);
            const int drawn = wholeInk(name, 12, ch);
            const int kept =
                halfCellInk(drawCharacter(ch.unicode(), Typography{name, 12, 0, 0}, slot));
            if (drawn == 0 || kept != drawn) {
                ADD_FAILURE() << qPrintable(name) << " '" << char(c) << "': " << drawn - kept
                              << " of " << drawn << " dots outside the half cell";
                if (++lost > 20) return;
            }
        }
    }
}

// Letters of a real shop sign come out whole: no column of O, M or W is cut.
TEST(GlyphFit, DefaultFontDrawsLatinNarrowerThanItsCell) {
    installFontSubstitutes();
    RendererSlot slot;
    for (QChar ch : QStringLiteral("OPENWELCOMEMon")) {
        const RowBitmap rows =
            drawCharacter(ch.unicode(), Typography{QStringLiteral("黑体"), 12, 0, 0}, slot);
        for (int r = 0; r < 16; ++r)
            for (int c = 8; c < 16; ++c)
                EXPECT_FALSE(rows.ink(r, c))
                    << char(ch.unicode()) << " row " << r << " has ink right of column 7";
        EXPECT_GT(halfCellInk(rows), 10) << char(ch.unicode());
    }
}
