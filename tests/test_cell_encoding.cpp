/*
 * Checks the conversion from row-wise dot bitmaps to column-wise cell bytes, and the code page
 * helpers that classify characters. In an encoded cell each column takes two bytes, the upper
 * eight rows first with the top row in bit 7, and ink is a 0 bit; in the row bitmaps ink is a 1
 * bit. Small builders turn dot lists into bitmaps, and the encoder's output is compared with fixed
 * bytes, with a formula and with what the column reader returns.
 */
#include "glyph/cell_encoding.h"
#include "glyph/code_page.h"

#include <QByteArray>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using namespace tavlo;

namespace {

using Dot = std::pair<int, int>;  // (row, column)

RowBitmap bitmapOf(const std::vector<Dot>& dots) {
    RowBitmap rows;
    for (const auto& [r, c] : dots) rows.set(r, c);
    return rows;
}

std::vector<Dot> everyDot() {
    std::vector<Dot> dots;
    for (int r = 0; r < 16; ++r)
        for (int c = 0; c < 16; ++c) dots.push_back({r, c});
    return dots;
}

std::vector<Dot> column(int c) {
    std::vector<Dot> dots;
    for (int r = 0; r < 16; ++r) dots.push_back({r, c});
    return dots;
}

std::vector<Dot> row(int r) {
    std::vector<Dot> dots;
    for (int c = 0; c < 16; ++c) dots.push_back({r, c});
    return dots;
}

// All bytes 0xFF except the ones given.
QByteArray darkExcept(int size, const std::vector<std::pair<int, std::uint8_t>>& bytes) {
    // Starting from 0xFF means starting from a dark cell, so a case lists only the bytes its ink
    // changes, as offset and value.
    QByteArray out(size, char(0xFF));
    for (const auto& [at, value] : bytes) out[at] = static_cast<char>(value);
    return out;
}

template <std::size_t N>
QByteArray bytesOf(const std::array<std::uint8_t, N>& a) {
    return QByteArray(reinterpret_cast<const char*>(a.data()), static_cast<qsizetype>(N));
}

}  // namespace

TEST(CellEncoding, WorkedValues) {
    // In each column the first byte loses bit 7 for row 0 and the second stays dark, giving 7F FF
    // sixteen times.
    QByteArray rowZero;
    for (int i = 0; i < 16; ++i) rowZero.append("\x7F\xFF", 2);
    struct Case {
        const char* content;
        std::vector<Dot> dots;
        bool half;
        QByteArray expected;
    };
    // Dot (9, 2) lands in byte 2 * 2 + 9 / 8 = 5 with mask 0x80 >> 1 = 0x40, which leaves 0xBF.
    // Dot (0, 9) lies outside the left half, so that half cell stays dark.
    const Case cases[] = {
        {"no ink", {}, false, darkExcept(32, {})},
        {"every dot ink", everyDot(), false, QByteArray(32, 0)},
        {"only (0, 0)", {{0, 0}}, false, darkExcept(32, {{0, 0x7F}})},
        {"only (8, 0)", {{8, 0}}, false, darkExcept(32, {{1, 0x7F}})},
        {"only (15, 15)", {{15, 15}}, false, darkExcept(32, {{31, 0xFE}})},
        {"only (0, 9)", {{0, 9}}, false, darkExcept(32, {{18, 0x7F}})},
        {"all of column 3", column(3), false, darkExcept(32, {{6, 0x00}, {7, 0x00}})},
        {"all of row 0", row(0), false, rowZero},
        {"half cell, only (9, 2)", {{9, 2}}, true, darkExcept(16, {{5, 0xBF}})},
        {"half cell, only (0, 9)", {{0, 9}}, true, darkExcept(16, {})},
    };
    for (const Case& c : cases) {
        const RowBitmap rows = bitmapOf(c.dots);
        const QByteArray got =
            c.half ? bytesOf(encodeHalfCell(leftHalfOf(rows))) : bytesOf(encodeFullCell(rows));
        EXPECT_EQ(got.toHex(' '), c.expected.toHex(' ')) << c.content;
        // A pure function: the same bitmap gives the same bytes again.
        const QByteArray again =
            c.half ? bytesOf(encodeHalfCell(leftHalfOf(rows))) : bytesOf(encodeFullCell(rows));
        EXPECT_EQ(again, got) << c.content;
    }
}

TEST(CellEncoding, EveryDotLandsInItsColumnBit) {
    for (int r = 0; r < 16; ++r) {
        for (int c = 0; c < 16; ++c) {
            const ColumnGlyph g = encodeFullCell(bitmapOf({{r, c}}));
            for (int i = 0; i < 32; ++i) {
                // For dot (10, 3) the byte is 2 * 3 + 1 = 7 and its value ~(0x80 >> 2) = 0xDF; the
                // other 31 must stay 0xFF. The cast drops the upper bits that ~ sets after
                // promotion to int.
                const std::uint8_t expected = i == 2 * c + r / 8
                                                  ? static_cast<std::uint8_t>(~(0x80 >> (r % 8)))
                                                  : std::uint8_t{0xFF};
                ASSERT_EQ(g[static_cast<std::size_t>(i)], expected)
                    << "dot " << r << "," << c << " byte " << i;
            }
        }
    }
}

// One dot set alone: the byte it lands in and that byte's value.
struct LayoutCase {
    int r, c;
    std::size_t byte;
    std::uint8_t bit;
};

template <typename Rows>
void expectLayout(const std::vector<LayoutCase>& cases) {
    for (const LayoutCase& c : cases) {
        Rows rows;
        rows.set(c.r, c.c);
        typename Rows::Bytes expected{};
        expected[c.byte] = c.bit;
        EXPECT_EQ(rows.bytes(), expected) << Rows::kColumns << " wide, " << c.r << "," << c.c;
        EXPECT_TRUE(rows.ink(c.r, c.c));
        rows.clear(c.r, c.c);
        EXPECT_EQ(rows, Rows{}) << c.r << "," << c.c;
    }
}

// The rows keep the font files' bytes: two a row for a full cell (bit 7 of the first the
// leftmost dot), one a row for a half cell.
TEST(CellEncoding, DotRowsKeepTheFontRecordLayout) {
    // The byte is 2 * r + c / 8 and the mask 0x80 >> (c % 8): dot (3, 9) gives byte 7 and 0x40.
    expectLayout<RowBitmap>(
        {{0, 0, 0, 0x80}, {0, 7, 0, 0x01}, {0, 8, 1, 0x80}, {3, 9, 7, 0x40}, {15, 15, 31, 0x01}});
    expectLayout<HalfRowBitmap>({{0, 0, 0, 0x80}, {5, 7, 5, 0x01}, {15, 3, 15, 0x10}});
}

// What the encoder writes, the column reader reads back: every dot of both widths, and a half
// cell's columns 8..15 dark.
TEST(CellEncoding, ColumnReaderReadsWhatTheEncoderWrote) {
    RowBitmap full;
    HalfRowBitmap half;
    for (int r = 0; r < 16; ++r) {
        for (int c = 0; c < 16; ++c) {
            // The pattern is not symmetric, so swapped rows and columns show up: (0, 2) gives 6 %
            // 5 = 1 and is ink, (2, 0) gives 14 % 5 = 4 and is not.
            if ((r * 7 + c * 3) % 5 < 2) full.set(r, c);
            if (c < 8 && (r + c) % 3 == 0) half.set(r, c);
        }
    }
    const ColumnGlyph fullColumns = encodeFullCell(full);
    const HalfColumnGlyph halfColumns = encodeHalfCell(half);
    for (int r = 0; r < 16; ++r) {
        for (int c = 0; c < 16; ++c) {
            EXPECT_EQ(columnDotLit(fullColumns, r, c), full.ink(r, c)) << r << "," << c;
            // The test c < 8 comes first, so the half bitmap is not asked about columns it does
            // not have.
            EXPECT_EQ(columnDotLit(halfColumns, r, c), c < 8 && half.ink(r, c)) << r << "," << c;
        }
    }
}

TEST(CodePage, AnsiCodesAndClassRules) {
    ASSERT_TRUE(codePageAvailable());
    // Codes are signed 16-bit values, so the double-byte characters here are negative: 0xD6D0 is
    // 54992 - 65536 = -10544. What the code page lacks becomes 63, the question mark, and there
    // the two rules differ: full204 counts 63 as full, full203 does not.
    struct Case {
        char16_t ch;
        int code;
        bool full204;
        bool full203;
    };
    const Case cases[] = {
        {u'A', 65, false, false},
        {u'1', 49, false, false},
        {u'\r', 13, false, false},
        {u'\n', 10, false, false},
        {u'\t', 9, false, false},
        {u'?', 63, true, false},
        {u'中', static_cast<std::int16_t>(0xD6D0), true, true},
        {u'１', static_cast<std::int16_t>(0xA3B1), true, true},  // a full-width digit
        {u'　', static_cast<std::int16_t>(0xA1A1), true, true},  // the ideographic space
        {u'Ж', static_cast<std::int16_t>(0xA7A8), true, true},   // GBK has Cyrillic
        {u'ก', 63, true, false},                                 // Thai: not in GBK
        {u'한', 63, true, false},                                // Hangul: not in GBK
        {u'€', 128, false, false},                               // code page 936 puts it at 0x80
        {char16_t(0xD800), 63, true, false},                     // a lone surrogate half
    };
    for (const Case& c : cases) {
        const int code = ansiCode(QChar(c.ch));
        EXPECT_EQ(code, c.code) << "U+" << std::hex << int(c.ch);
        EXPECT_EQ(isDoubleByteOrQuestionMark(code), c.full204) << "U+" << std::hex << int(c.ch);
        EXPECT_EQ(isDoubleByte(code), c.full203) << "U+" << std::hex << int(c.ch);
    }
    // The literal is split because a hex escape takes in all the hex digits that follow, and the A
    // would be read as part of it.
    EXPECT_EQ(toCodePage(QStringLiteral("中A")), QByteArray("\xD6\xD0"
                                                            "A"));
    EXPECT_EQ(fromCodePage(QByteArray("\xBA\xDA\xCC\xE5")), QStringLiteral("黑体"));
}
