// The cells of a whole text, the store meter's figures at the store's exact end, and the picture
// both the windows' whole-message view and tavlo render draw of them.
#include "cell_list.h"
#include "download_walk.h"
#include "font_substitutes.h"
#include "message_picture.h"
#include "store_meter.h"
#include "system_rasteriser.h"

#include <gtest/gtest.h>

using namespace tavlo;

namespace {

class StoreMeter : public ::testing::Test {
  protected:
    void SetUp() override { installFontSubstitutes(); }
    CellList cellsOf(const QString& text, bool pairs) {
        CopiedText copy([&] { return text; });
        const int n = copy.start();
        return cellList(copy, n, glyphs, pairs);
    }
    FixedTypography controls;
    SystemRasteriser rasteriser{controls};
    SystemGlyphSource glyphs{rasteriser};
};

TEST_F(StoreMeter, FiguresAtTheStoresExactEnd) {
    struct Case {
        const char* name;
        QString text;
        bool pairs;
        StoreFigures figures;
    };
    const Case cases[] = {
        {"2040 full cells", QString(2040, QChar(u'中')), false, {65280, 65280, 2040, 2040}},
        {"one full cell past", QString(2041, QChar(u'中')), false, {65280, 65280, 2041, 2040}},
        {"4080 half cells", QString(4080, QChar(u'A')), false, {65280, 65280, 4080, 4080}},
        {"one half cell past", QString(4081, QChar(u'A')), false, {65280, 65280, 4081, 4080}},
        {"2040 digit pairs", QString(4080, QChar(u'1')), true, {65280, 65280, 4080, 4080}},
        {"a digit past the pairs", QString(4081, QChar(u'1')), true, {65280, 65280, 4081, 4080}},
        // Half a cell is left, and the full cell that comes next does not go into it.
        {"a full cell into a half cell's room",
         QString(4079, QChar(u'A')) + QChar(u'中'),
         false,
         {65264, 65280, 4080, 4079}},
        {"line break and question mark", QStringLiteral("A\r\n?"), false, {80, 65280, 4, 4}},
        {"empty", QString(), false, {0, 65280, 0, 0}},
    };
    for (const Case& c : cases) {
        const CellList cells = cellsOf(c.text, c.pairs);
        EXPECT_EQ(storeFigures(cells), c.figures) << c.name;
        // The figures say what the download does: it refuses exactly the texts that do not fit.
        CopiedText copy([&] { return c.text; });
        EXPECT_EQ(charactersThatFit(copy, copy.start(), glyphs, c.pairs), c.figures.charactersFit)
            << c.name;
    }
}

TEST_F(StoreMeter, TheMeterSaysWhereATextStopsFitting) {
    const StoreMeterText fits = storeMeterText({48, 65280, 2, 2});
    EXPECT_EQ(fits.chinese, QStringLiteral("存储区：已用 48 / 65 280 字节，可存下 2 / 2 个字符"));
    EXPECT_EQ(fits.english,
              QStringLiteral("Store: 48 of 65 280 bytes used, 2 of 2 characters fit"));
    const StoreMeterText full = storeMeterText({65280, 65280, 4081, 4080});
    EXPECT_EQ(full.chinese, QStringLiteral("存储区：已用 65 280 / 65 280 字节，可存下 4080 / 4081 "
                                           "个字符；文本过长，从第 4081 个字符起存不下"));
    EXPECT_EQ(full.english, QStringLiteral("Store: 65 280 of 65 280 bytes used, 4080 of 4081 "
                                           "characters fit; too long from character 4081 on"));
}

TEST_F(StoreMeter, CellsCarryTheirCharactersAndAddresses) {
    const CellList cells = cellsOf(QStringLiteral("中A123"), true);
    const std::vector<TextCell> expected{{CellKind::Full, 0, 1, 0x0100},
                                         {CellKind::Half, 1, 1, 0x0120},
                                         {CellKind::DigitPair, 2, 2, 0x0130},
                                         {CellKind::DigitPair, 4, 1, 0x0150}};
    EXPECT_EQ(cells.cells, expected);
    EXPECT_TRUE(cells.fits());
}

// Cells lie at their real widths and wrap before the one that would pass the line; every dot is
// drawn in its colour, a pair gets a split bar under it.
TEST(MessagePicture, CellsAtTheirWidthsWithBoundariesAndMarks) {
    MessageGeometry g;
    g.scale = 2;  // gap 1, mark strip 2
    const std::vector<TextCell> cells{{CellKind::Full, 0, 1, 0x0100},
                                      {CellKind::Half, 1, 1, 0x0120},
                                      {CellKind::DigitPair, 2, 2, 0x0130}};
    const MessageLayout layout = layoutMessage(cells, g, 32 + 1 + 16 + 10);
    ASSERT_EQ(layout.cells.size(), 3u);
    EXPECT_EQ(layout.cells[0], QRect(0, 0, 32, 32));
    EXPECT_EQ(layout.cells[1], QRect(33, 0, 16, 32));
    EXPECT_EQ(layout.cells[2], QRect(0, 35, 32, 32));  // the next line
    EXPECT_EQ(layout.lineStarts, (std::vector<int>{0, 2}));
    EXPECT_EQ(layout.size(), QSize(49, 35 + 34));

    // Only dot (0, 0) of the first cell lit; the pair's left digit lit at (15, 7).
    StoredGlyph one;
    one.size = 32;
    one.bytes.fill(0xFF);
    one.bytes[0] = 0x7F;
    StoredGlyph pair = one;
    pair.bytes[0] = 0xFF;
    pair.bytes[15] = 0xFE;
    StoredGlyph half;
    half.size = 16;
    half.bytes.fill(0xFF);
    std::vector<int> asked;
    const QImage image = drawMessage(layout, QRect(QPoint(0, 0), layout.size()), [&](int i) {
        asked.push_back(i);
        return i == 0 ? PictureCell{one} : i == 1 ? PictureCell{half} : PictureCell{pair, true};
    });
    EXPECT_EQ(image.format(), QImage::Format_Indexed8);
    const auto at = [&](int x, int y) { return image.pixelIndex(x, y); };
    EXPECT_EQ(at(0, 0), kLitDot);
    EXPECT_EQ(at(1, 1), kLitDot);
    EXPECT_EQ(at(2, 0), kDarkDot);
    EXPECT_EQ(at(32, 0), kGapColour);  // the boundary between the cells
    EXPECT_EQ(at(33 + 15, 31), kDarkDot);
    EXPECT_EQ(at(14, 35 + 30), kLitDot);  // row 15, column 7 of the pair
    EXPECT_EQ(at(0, 35 + 32), kPairMark);
    EXPECT_EQ(at(16, 35 + 32), kGapColour);  // the bar is split between the two digits
    EXPECT_EQ(at(31, 35 + 33), kPairMark);
    EXPECT_EQ(at(0, 32), kGapColour);  // no bar under a cell that is no pair

    // A region shows only its own cells, and asks for no other.
    asked.clear();
    const QImage second = drawMessage(layout, QRect(0, 40, 49, 10), [&](int i) {
        asked.push_back(i);
        return PictureCell{pair, true};
    });
    EXPECT_EQ(asked, std::vector<int>{2});
    EXPECT_EQ(second.size(), QSize(49, 10));
}

}  // namespace
