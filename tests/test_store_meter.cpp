// The cells of a whole text, the store meter's figures at the store's exact end, and the picture
// both the windows' whole-message view and tavlo render draw of them.
#include "glyph/font_substitutes.h"
#include "glyph/system_rasteriser.h"
#include "picture/message_picture.h"
#include "protocol/cell_list.h"
#include "protocol/download_walk.h"
#include "protocol/store_meter.h"

#include <QTemporaryDir>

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
    SystemGlyphSource glyphs{controls};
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

// The file tavlo render writes is the picture the view draws, pixel for pixel, across the bands
// it is written in and at odd widths (two pixels share a byte in the file).
TEST(MessagePicture, TheWrittenFileIsTheDrawnPicture) {
    std::vector<TextCell> cells;
    for (int i = 0; i < 41; ++i)
        cells.push_back({i % 3 ? CellKind::Half : CellKind::Full, i, 1, 0});
    const auto glyphOf = [&](int i) {
        StoredGlyph g;
        g.size = cells[static_cast<std::size_t>(i)].bytes();
        for (int b = 0; b < g.size; ++b)
            g.bytes[static_cast<std::size_t>(b)] = static_cast<std::uint8_t>(i * 37 + b * 11);
        return PictureCell{g, i % 5 == 0, i % 7 == 0};
    };
    QTemporaryDir dir;
    for (const int scale : {1, 3}) {
        MessageGeometry g;
        g.scale = scale;
        const MessageLayout layout =
            layoutMessage(cells, g, g.lineWidthForFullCells(1) + 8 * scale + g.gap());
        ASSERT_GT(layout.lineStarts.size(), 16u);  // more than one band
        ASSERT_EQ(layout.width % 2, 1);            // the last byte of a row half used
        const QString file = dir.filePath(QStringLiteral("m%1.png").arg(scale));
        ASSERT_FALSE(saveMessagePng(file, layout, glyphOf));
        const QImage drawn = drawMessage(layout, QRect(QPoint(0, 0), layout.size()), glyphOf);
        const QImage read(file);
        ASSERT_EQ(read.size(), drawn.size()) << scale;
        EXPECT_TRUE(read.convertToFormat(QImage::Format_RGB32) ==
                    drawn.convertToFormat(QImage::Format_RGB32))
            << scale;
    }
    // A file that cannot be written says so and leaves nothing.
    const MessageLayout one = layoutMessage(cells, MessageGeometry{}, 100);
    EXPECT_TRUE(saveMessagePng(dir.filePath(QStringLiteral("no/such/folder.png")), one, glyphOf));
}

}  // namespace
