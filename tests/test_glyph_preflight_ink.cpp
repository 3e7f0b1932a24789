// The system-font pre-flight's count of lost ink, to the dot: what a half cell leaves out of its
// 16-column drawing, a single dot as much as many, and the dots lost rather than the whole
// drawing's. With the installed bitmap Hei face (WenQuanYi Zen Hei Sharp through 黑体).
#include "glyph/font_substitutes.h"
#include "glyph/glyph_preflight.h"
#include "glyph/system_rasteriser.h"

#include <gtest/gtest.h>

using namespace tavlo;

namespace {

// Dots of a drawing in columns 8..15, which a half cell does not store, and how many of those
// columns hold any.
struct RightHalf {
    int dots = 0;
    int columns = 0;
};
RightHalf rightHalfOf(const RowBitmap& rows) {
    RightHalf out;
    for (int c = 8; c < RowBitmap::kColumns; ++c) {
        int dots = 0;
        for (int r = 0; r < RowBitmap::kRows; ++r) dots += rows.ink(r, c);
        out.dots += dots;
        out.columns += dots > 0;
    }
    return out;
}

}  // namespace

// A half-width character moved right until its last column passes into the half cell's ninth:
// the one column dropped is all it loses, and the pre-flight says exactly how many dots that is.
TEST(GlyphPreflightInk, AHalfCellLosesTheColumnsPastItsEighth) {
    installFontSubstitutes();
    struct Case {
        const char* name;
        char character;
        int hOffset;
        int lost;  // 0: nothing lost, no flag
    };
    const Case cases[] = {
        {"A in place", 'A', 0, 0},
        {"A one right: one column of one dot", 'A', 1, 1},
        {"L one right: still in its eight columns", 'L', 1, 0},
        {"L two right: one column of one dot", 'L', 2, 1},
        {"H two right: one column, its right stem", 'H', 2, 12},
    };
    RendererSlot slot;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Typography typography{QStringLiteral("黑体"), 12, 0, c.hOffset};
        // The drawing itself shows what the half cell leaves out: one column at most here, and
        // nothing lost at the drawing's own edges (it keeps the ink it has in place).
        const RowBitmap drawn = drawCharacter(static_cast<char32_t>(c.character), typography, slot);
        const RightHalf right = rightHalfOf(drawn);
        EXPECT_EQ(right.dots, c.lost);
        EXPECT_EQ(right.columns, c.lost > 0 ? 1 : 0);
        const RowBitmap inPlace = drawCharacter(static_cast<char32_t>(c.character),
                                                {QStringLiteral("黑体"), 12, 0, 0}, slot);
        EXPECT_EQ(drawn.inkCount(), inPlace.inkCount());

        const QList<FlaggedCharacter> flags =
            checkSystemGlyphs(QString(QLatin1Char(c.character)), typography);
        if (c.lost == 0) {
            EXPECT_TRUE(flags.isEmpty());
            continue;
        }
        ASSERT_EQ(flags.size(), 1);
        EXPECT_EQ(flags[0].flag, GlyphFlag::LosesInk);
        EXPECT_EQ(flags[0].detail, QString::number(c.lost));
        EXPECT_TRUE(englishReason(flags[0]).contains(QStringLiteral("%1 dots lost").arg(c.lost)));
    }
}

// At size 14 the Hei face draws 且 one stroke taller than the cell: its base stroke, 18 dots,
// falls below the 16th row and nothing else is lost. The cell keeps the other 54 of its 72 dots.
TEST(GlyphPreflightInk, AHanziAtSize14LosesItsBaseStroke) {
    installFontSubstitutes();
    const Typography typography{QStringLiteral("黑体"), 14, 0, 0};
    RendererSlot slot;
    EXPECT_EQ(drawCharacter(U'且', typography, slot).inkCount(), 54);
    const QList<FlaggedCharacter> flags = checkSystemGlyphs(QStringLiteral("且"), typography);
    ASSERT_EQ(flags.size(), 1);
    EXPECT_EQ(flags[0].flag, GlyphFlag::LosesInk);
    EXPECT_EQ(flags[0].detail, QStringLiteral("18"));
    EXPECT_TRUE(chineseReason(flags[0]).contains(QStringLiteral("丢失 18 个点")));
    // At size 12 the same character fits its cell.
    EXPECT_TRUE(
        checkSystemGlyphs(QStringLiteral("且"), {QStringLiteral("黑体"), 12, 0, 0}).isEmpty());
}
