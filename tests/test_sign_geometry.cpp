// A second model of sign, its cells 32 dots high and 32 (full) or 16 (half) wide, as a value: the
// encoders, the cell list, the store meter, the whole-message picture and the virtual sign's
// model read it, and every figure below would come out otherwise if any of them kept the 16-dot
// cell of the sign there is.
#include "glyph/cell_encoding.h"
#include "glyph/font_substitutes.h"
#include "glyph/system_rasteriser.h"
#include "picture/message_picture.h"
#include "protocol/cell_list.h"
#include "protocol/download_walk.h"
#include "protocol/store_meter.h"
#include "sign_model.h"

#include <QColor>

#include <gtest/gtest.h>

#include <map>
#include <tuple>
#include <vector>

using namespace tavlo;

namespace {

// 32 x 32 cells; a store of 0x0100 + 1000 bytes, room for seven full cells (896 bytes) and no
// eighth.
constexpr SignGeometry kTallSign{.cellHeight = 32,
                                 .fullCellWidth = 32,
                                 .halfCellWidth = 16,
                                 .firstGlyphAddress = 0x0100,
                                 .storeEnd = 0x0100 + 1000};
static_assert(kTallSign.columnBytes() == 4);
static_assert(kTallSign.fullCellBytes() == 128 && kTallSign.halfCellBytes() == 64);

using TallFull = FullRowsOf<kTallSign>;
using TallHalf = HalfRowsOf<kTallSign>;

// A full cell lit at its bottom-left dot and at row 20 of its last column; a half cell lit at
// its bottom-right dot. Every character gets these.
TallFull tallFullDrawing() {
    TallFull rows;
    rows.set(31, 0);
    rows.set(20, 31);
    return rows;
}
TallHalf tallHalfDrawing() {
    TallHalf rows;
    rows.set(31, 15);
    return rows;
}

// The column bytes of a tall sign's cells, for storedGlyph.
struct TallGlyphs {
    ColumnBytes<32, 32> fullCell(char32_t, int) { return encodeColumns(tallFullDrawing()); }
    ColumnBytes<16, 32> halfCell(char32_t, int) { return encodeColumns(tallHalfDrawing()); }
};

class TallSign : public ::testing::Test {
  protected:
    void SetUp() override { installFontSubstitutes(); }
    CellList cellsOf(const QString& text, bool pairs) {
        CopiedText copy([&] { return text; });
        const int n = copy.start();
        return cellList(copy, n, glyphs, pairs, kTallSign);
    }
    FixedTypography controls;
    SystemGlyphSource glyphs{controls};
};

TEST_F(TallSign, TheEncoderLaysFourBytesAColumn) {
    const ColumnBytes<32, 32> full = encodeColumns(tallFullDrawing());
    static_assert(std::tuple_size_v<ColumnBytes<32, 32>> == 128);
    // Row 31 of column 0: the fourth byte of the first column, its lowest bit.
    EXPECT_EQ(full[3], 0xFE);
    // Row 20 of column 31: byte 31 * 4 + 2, bit 7 - 4.
    EXPECT_EQ(full[126], 0xF7);
    int dark = 0;
    for (std::uint8_t b : full) dark += b == 0xFF;
    EXPECT_EQ(dark, 126);
    EXPECT_TRUE(columnDotLit(full, 31, 0, 32));
    EXPECT_TRUE(columnDotLit(full, 20, 31, 32));
    EXPECT_FALSE(columnDotLit(full, 15, 0, 32));
    // The same bytes read as a 16-dot sign's cell put the dots elsewhere.
    EXPECT_FALSE(columnDotLit(full, 20, 31));

    const TallHalf left = leftHalfOf(tallFullDrawing());
    EXPECT_TRUE(left.ink(31, 0));
    EXPECT_FALSE(left.ink(20, 15));
}

TEST_F(TallSign, CellsAndTheStoreMeterTakeTheModelsSizes) {
    struct Case {
        const char* name;
        QString text;
        bool pairs;
        StoreFigures figures;
        std::vector<int> addresses;
    };
    const Case cases[] = {
        {"seven full cells fit, the eighth does not",
         QString(8, QChar(u'中')),
         false,
         {7 * 128, 1000, 8, 7},
         {0x0100, 0x0180, 0x0200, 0x0280, 0x0300, 0x0380, 0x0400}},
        {"a half cell after a full one",
         QStringLiteral("中A中"),
         false,
         {320, 1000, 3, 3},
         {0x0100, 0x0180, 0x01C0}},
        {"a digit pair is a full cell",
         QStringLiteral("12A"),
         true,
         {192, 1000, 3, 3},
         {0x0100, 0x0180}},
        {"fifteen half cells and no sixteenth",
         QString(16, QChar(u'A')),
         false,
         {15 * 64, 1000, 16, 15},
         {}},
    };
    for (const Case& c : cases) {
        const CellList cells = cellsOf(c.text, c.pairs);
        EXPECT_EQ(cells.geometry, &kTallSign) << c.name;
        EXPECT_EQ(storeFigures(cells), c.figures) << c.name;
        if (c.addresses.empty()) continue;
        std::vector<int> addresses;
        for (const TextCell& cell : cells.cells) addresses.push_back(cell.address);
        EXPECT_EQ(addresses, c.addresses) << c.name;
    }
    const CellList mixed = cellsOf(QStringLiteral("中A"), false);
    ASSERT_EQ(mixed.cells.size(), 2u);
    EXPECT_EQ(mixed.cells[0].widthDots(), 32);
    EXPECT_EQ(mixed.cells[0].heightDots(), 32);
    EXPECT_EQ(mixed.cells[1].widthDots(), 16);
    EXPECT_EQ(mixed.cells[1].bytes(), 64);
}

TEST_F(TallSign, AStoredGlyphKeepsTheModelsDots) {
    const CellList cells = cellsOf(QStringLiteral("中A12"), true);
    ASSERT_EQ(cells.cells.size(), 3u);
    TallGlyphs tall;
    const StoredGlyph full = storedGlyph(cells.cells[0], U'中', U'\0', tall);
    EXPECT_EQ(full.size, 128);
    EXPECT_EQ(full.height, 32);
    EXPECT_TRUE(storedDotLit(full, 31, 0));
    EXPECT_TRUE(storedDotLit(full, 20, 31));
    EXPECT_FALSE(storedDotLit(full, 15, 0));
    const StoredGlyph half = storedGlyph(cells.cells[1], U'A', U'\0', tall);
    EXPECT_EQ(half.size, 64);
    EXPECT_TRUE(storedDotLit(half, 31, 15));
    EXPECT_FALSE(storedDotLit(half, 31, 16));
    // The second digit of a pair starts at column 16, half of a tall full cell.
    const StoredGlyph pair = storedGlyph(cells.cells[2], U'1', U'2', tall);
    EXPECT_EQ(pair.size, 128);
    EXPECT_TRUE(storedDotLit(pair, 31, 15));
    EXPECT_TRUE(storedDotLit(pair, 31, 31));
    EXPECT_FALSE(storedDotLit(pair, 31, 7));
}

TEST_F(TallSign, ThePictureDrawsTheModelsCells) {
    const CellList cells = cellsOf(QStringLiteral("中A"), false);
    MessageGeometry g;
    g.scale = 1;  // gap 1, mark strip 2
    g.sign = cells.geometry;
    EXPECT_EQ(g.lineWidthForFullCells(2), 32 + 1 + 32);
    const MessageLayout layout = layoutMessage(cells.cells, g, g.lineWidthForFullCells(2));
    ASSERT_EQ(layout.cells.size(), 2u);
    EXPECT_EQ(layout.cells[0], QRect(0, 0, 32, 32));
    EXPECT_EQ(layout.cells[1], QRect(33, 0, 16, 32));
    EXPECT_EQ(layout.size(), QSize(49, 32 + 2));  // and the mark strip
    EXPECT_EQ(layoutMessage({}, g, 100).width, 32);

    TallGlyphs tall;
    const QImage image = drawMessage(layout, QRect(QPoint(0, 0), layout.size()), [&](int i) {
        const TextCell& cell = cells.cells[static_cast<std::size_t>(i)];
        return PictureCell{storedGlyph(cell, U'中', U'\0', tall)};
    });
    const auto at = [&](int x, int y) { return image.pixelIndex(x, y); };
    EXPECT_EQ(at(0, 31), kLitDot);
    EXPECT_EQ(at(31, 20), kLitDot);
    EXPECT_EQ(at(0, 15), kDarkDot);
    EXPECT_EQ(at(32, 0), kGapColour);
    EXPECT_EQ(at(33 + 15, 31), kLitDot);
    EXPECT_EQ(at(33 + 14, 31), kDarkDot);
}

TEST(TallSignModel, TheVirtualSignStoresAndDrawsTheModelsCells) {
    SignModel sign(kTallSign);
    EXPECT_EQ(sign.store().size(), static_cast<std::size_t>(kTallSign.storeEnd));
    const ColumnBytes<32, 32> full = encodeColumns(tallFullDrawing());
    const ColumnBytes<16, 32> half = encodeColumns(tallHalfDrawing());
    // The frames the download builds for the model's cells, as the sign takes them apart.
    const auto downloadFrame = [](int address, const auto& glyph) {
        const CommandPacket packet = cellPacket(address, glyph, kTallSign);
        EXPECT_EQ(packet.size(),
                  kHeaderSize + 2 + static_cast<qsizetype>(glyph.size()) + kTrailerSize);
        EXPECT_EQ(static_cast<std::uint8_t>(packet[4]), 2 + glyph.size() + kTrailerSize);
        EXPECT_EQ(xorOf(packet), 0);
        DecodedFrame frame;
        frame.command = static_cast<std::uint8_t>(packet[3]);
        frame.body = packet.mid(kHeaderSize, packet.size() - kHeaderSize - kTrailerSize);
        frame.raw = packet;
        return frame;
    };
    EXPECT_EQ(sign.apply(downloadFrame(0x0100, full)).value(QStringLiteral("cell")).toString(),
              QStringLiteral("full"));
    EXPECT_EQ(sign.apply(downloadFrame(0x0180, half)).value(QStringLiteral("cell")).toString(),
              QStringLiteral("half"));
    EXPECT_EQ(sign.cells(), (std::map<int, int>{{0x0100, 128}, {0x0180, 64}}));

    const QByteArray stored = sign.glyphAt(0x0100, 128);
    EXPECT_TRUE(SignModel::isLit(stored, 31, 0, 32));
    EXPECT_TRUE(SignModel::isLit(stored, 20, 31, 32));
    EXPECT_FALSE(SignModel::isLit(stored, 15, 0, 32));

    // A line as wide as two full cells (64 dots), 32 dots high, two pixels a dot: the full cell
    // and the half one after it.
    const QImage image = sign.drawStore(2, 2);
    EXPECT_EQ(image.size(), QSize(2 * 64, 2 * 32));
    const auto dot = [&](int column, int row) { return image.pixelColor(2 * column, 2 * row); };
    EXPECT_EQ(dot(0, 31), QColor(255, 0, 0));
    EXPECT_EQ(dot(31, 20), QColor(255, 0, 0));
    EXPECT_EQ(dot(32 + 15, 31), QColor(255, 0, 0));
    EXPECT_NE(dot(0, 15), QColor(255, 0, 0));
    EXPECT_NE(dot(32 + 14, 31), QColor(255, 0, 0));
}

}  // namespace

namespace {

// A sign that takes a store address low byte first: the frames' bytes and the sign's reading of
// them both follow the value.
constexpr SignGeometry kLowFirstSign{.addressHighFirst = false};

TEST(SignAddress, TheByteOrderIsTheModels) {
    EXPECT_EQ(kSignGeometry.addressBytes(0x1234), (std::array<std::uint8_t, 2>{0x12, 0x34}));
    EXPECT_EQ(kLowFirstSign.addressBytes(0x1234), (std::array<std::uint8_t, 2>{0x34, 0x12}));
    EXPECT_EQ(kSignGeometry.addressFrom(0x12, 0x34), 0x1234);
    EXPECT_EQ(kLowFirstSign.addressFrom(0x12, 0x34), 0x3412);
    // The frame the download sends for a cell at 0x0120 carries 01 20.
    const ColumnGlyph dark = [] {
        ColumnGlyph g;
        g.fill(0xFF);
        return g;
    }();
    const CommandPacket frame = fullCellPacket(0x0120, dark);
    EXPECT_EQ(static_cast<std::uint8_t>(frame[kHeaderSize]), 0x01);
    EXPECT_EQ(static_cast<std::uint8_t>(frame[kHeaderSize + 1]), 0x20);

    SignModel sign(kLowFirstSign);
    DecodedFrame cell;
    cell.command = command::kDownload;
    for (std::uint8_t b : kLowFirstSign.addressBytes(0x0120))
        cell.body.append(static_cast<char>(b));
    cell.body.append(QByteArray(kLowFirstSign.fullCellBytes(), '\xFF'));
    sign.apply(cell);
    EXPECT_EQ(sign.cells(), (std::map<int, int>{{0x0120, 32}}));
}

}  // namespace
