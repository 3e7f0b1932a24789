#include "glyph/cell_encoding.h"
#include "glyph/cell_placement.h"
#include "glyph/clog_font.h"
#include "glyph/code_page.h"
#include "glyph/font_substitutes.h"
#include "glyph/glyph_error.h"
#include "glyph/log_font_record.h"
#include "glyph/system_rasteriser.h"
#include "glyph/typography.h"
#include "glyph/word_buffers.h"

#include <QCoreApplication>
#include <QFontInfo>
#include <QPainter>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace tavlo;

namespace {

FontObject fontNamed(const QString& name, int points, int charset = FontObject::kDefaultCharset) {
    FontObject f;
    f.Name = name;
    f.Size = FontSize::points(points);
    f.Charset = charset;
    return f;
}

bool dot(const RowBitmap& rows, int r, int c) {
    return rows.ink(r, c);
}

int inkCount(const RowBitmap& rows) {
    return rows.inkCount();
}

Typography defaults() {
    return Typography{QStringLiteral("黑体"), 12, 0, 0};
}

// The name Qt reports for an installed family in the locale the suite runs in (文泉驿点阵正黑 for
// WenQuanYi Zen Hei Sharp under zh_CN): what QFontInfo of a font drawn by it says.
QString familyAsReported(const char* name) {
    return QFontInfo(QFont(QString::fromUtf8(name))).family();
}

class SystemFont : public ::testing::Test {
  protected:
    void SetUp() override { installFontSubstitutes(); }
};

}  // namespace

TEST(LogFontRecordTable, HeightFollowsSizeAndResolution) {
    struct Case {
        int points;
        int dpi;
        int height;
    };
    const Case cases[] = {{12, 96, -16}, {11, 96, -15}, {10, 96, -13},
                          {9, 96, -12},  {8, 96, -11},  {12, 120, -20}};
    for (const Case& c : cases) {
        const LogFontRecord r =
            makeLogFontRecord(fontNamed("Arial", c.points), 0.0f, false, true, c.dpi);
        EXPECT_EQ(r.lfHeight, c.height) << c.points << " pt at " << c.dpi << " dpi";
        EXPECT_EQ(r.lfWidth, 0);
    }
    // A size with decimals is exact in ten-thousandths: 10.5 pt at 96 dpi is exactly 14 pixels.
    FontObject half = fontNamed("Arial", 0);
    half.Size = FontSize{105000};
    EXPECT_EQ(makeLogFontRecord(half, 0.0f, false, true, 96).lfHeight, -14);
}

TEST(LogFontRecordTable, RotationPrecisionAndCharacterSet) {
    struct Case {
        float rotation;
        int escapement;
        int precision;
        int charset;
    };
    const Case cases[] = {
        {0.0f, 0, 0, 255}, {90.0f, 900, 7, 0}, {360.0f, 3600, 0, 255}, {-90.0f, -900, 7, 0}};
    for (const Case& c : cases) {
        const LogFontRecord r =
            makeLogFontRecord(fontNamed("Arial", 12, 255), c.rotation, false, true, 96);
        EXPECT_EQ(r.lfEscapement, c.escapement) << c.rotation;
        EXPECT_EQ(r.lfOrientation, c.escapement) << c.rotation;
        EXPECT_EQ(r.lfOutPrecision, c.precision) << c.rotation;
        EXPECT_EQ(r.lfCharSet, c.charset) << c.rotation;
    }
    // A character set other than OEM is kept when turned.
    EXPECT_EQ(makeLogFontRecord(fontNamed("Arial", 12, 134), 90.0f, false, true, 96).lfCharSet,
              134);
}

TEST(LogFontRecordTable, QualityStyleAndFaceName) {
    FontObject f = fontNamed("Arial", 12);
    f.Italic = true;
    f.Strikethrough = true;
    f.Weight = 700;
    const LogFontRecord r = makeLogFontRecord(f, 0.0f, false, true, 96);
    EXPECT_EQ(r.lfQuality, logfont::kProofQuality);
    EXPECT_EQ(makeLogFontRecord(f, 0.0f, true, true, 96).lfQuality, logfont::kCleartypeQuality);
    EXPECT_EQ(makeLogFontRecord(f, 0.0f, true, false, 96).lfQuality, logfont::kAntialiasedQuality);
    EXPECT_EQ(r.lfItalic, 255);
    EXPECT_EQ(r.lfUnderline, 0);
    EXPECT_EQ(r.lfStrikeOut, 255);
    EXPECT_EQ(r.lfWeight, 700);
    EXPECT_EQ(r.lfClipPrecision, 0);
    EXPECT_EQ(r.lfPitchAndFamily, 0);

    const auto bytes = [](const LogFontRecord& rec) {
        return QByteArray(reinterpret_cast<const char*>(rec.lfFaceName.data()), 32);
    };
    EXPECT_EQ(bytes(r), QByteArray("Arial") + QByteArray(1, '\0') + QByteArray(26, ' '));
    EXPECT_EQ(faceNameOf(r), QStringLiteral("Arial"));
    // A double-byte name is padded in characters, then cut to 32 bytes.
    const LogFontRecord hei = makeLogFontRecord(fontNamed("黑体", 12), 0.0f, false, true, 96);
    EXPECT_EQ(bytes(hei),
              QByteArray("\xBA\xDA\xCC\xE5") + QByteArray(1, '\0') + QByteArray(27, ' '));
    EXPECT_EQ(faceNameOf(hei), QStringLiteral("黑体"));
    // A name of 32 characters or more has no NUL and keeps its first 32 bytes.
    const QString longName(40, QLatin1Char('x'));
    EXPECT_EQ(bytes(makeLogFontRecord(fontNamed(longName, 12), 0.0f, false, true, 96)),
              QByteArray(32, 'x'));
}

TEST_F(SystemFont, CLogFontLifecycle) {
    CLogFont f;
    EXPECT_EQ(f.mDC(), nullptr);
    EXPECT_EQ(f.Handle(), nullptr);
    EXPECT_FALSE(f.HighQuality());
    EXPECT_EQ(f.Rotation(), 0.0f);
    EXPECT_EQ(GetPixel(f.mDC(), 0, 0), kClrInvalid);

    f.Text_Init();
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) ASSERT_EQ(GetPixel(f.mDC(), x, y), kWhite) << x << "," << y;
    for (const auto& [x, y] : {std::pair{-1, 0}, {0, -1}, {16, 0}, {0, 16}, {16, 16}, {-16, 3}}) {
        EXPECT_EQ(GetPixel(f.mDC(), x, y), kClrInvalid) << x << "," << y;
    }

    const FontObject hei = fontNamed("黑体", 12);
    f.setLogFont(&hei);
    ASSERT_NE(f.Handle(), nullptr);
    ASSERT_TRUE(f.LogFont().has_value());
    EXPECT_EQ(*f.LogFont(), hei);
    EXPECT_EQ(f.handleRecord()->lfQuality, logfont::kProofQuality);
    EXPECT_EQ(QFontInfo(*f.Handle()).family(), familyAsReported("WenQuanYi Zen Hei Sharp"));

    // Proof quality: a drawn pixel is the text colour or untouched background, never a blend.
    f.TextOutXP(0, 0, QStringLiteral("永"), rgbColor(1, 0, 0), rgbColor(0, 0, 0), true);
    int ink = 0;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const ColorRef px = GetPixel(f.mDC(), x, y);
            ASSERT_TRUE(px == kWhite || px == rgbColor(1, 0, 0))
                << x << "," << y << " " << std::hex << px;
            ink += px != kWhite;
        }
    }
    EXPECT_GT(ink, 20);

    // The same angle again builds no new font; another angle does, and asks for smoothing.
    const QFont* before = f.Handle();
    f.setRotation(0.0f);
    EXPECT_EQ(f.Handle(), before);
    f.setRotation(90.0f);
    ASSERT_NE(f.Handle(), nullptr);
    EXPECT_EQ(f.handleRecord()->lfEscapement, 900);
    EXPECT_EQ(f.handleRecord()->lfQuality, logfont::kCleartypeQuality);

    f.Del_DC();
    EXPECT_EQ(f.mDC(), nullptr);
    EXPECT_EQ(GetPixel(f.mDC(), 0, 0), kClrInvalid);
    EXPECT_NE(f.Handle(), nullptr);  // the font outlives the canvas

    f.setLogFont(nullptr);
    EXPECT_EQ(f.Handle(), nullptr);
    EXPECT_FALSE(f.LogFont().has_value());
}

TEST_F(SystemFont, DrawTextMeasuresAndDraws) {
    CLogFont f;
    const FontObject arial = fontNamed("Arial", 12);
    f.setLogFont(&arial);
    int width = 0, height = 0;
    EXPECT_GT(f.DrawTextXP(nullptr, QStringLiteral("Tavlo"), 0, 0, width, height,
                           draw_text::kCalcRect, 0, 0, true),
              0);
    EXPECT_GT(width, 20);
    EXPECT_GT(height, 10);

    DeviceContext surface{QImage(64, 32, QImage::Format_RGB32)};
    surface.bitmap.fill(Qt::white);
    int w = 64, h = 32, drawn = 0;
    EXPECT_GT(f.DrawTextVista(&surface, QStringLiteral("Tavlo"), 0, 0, w, h, draw_text::kSingleLine,
                              rgbColor(0, 0, 255), 0, true, 4, 0, 0, drawn),
              0);
    EXPECT_EQ(drawn, 5);
    EXPECT_NE(surface.bitmap, [] {
        QImage blank(64, 32, QImage::Format_RGB32);
        blank.fill(Qt::white);
        return blank;
    }());
}

TEST(TypographyReading, WholeNumbersAndFieldErrors) {
    struct Case {
        const char* text;
        std::optional<int> value;
    };
    const Case cases[] = {{"12", 12},  {"  0", 0},       {" -16", -16},      {"  16  ", 16},
                          {"-0", 0},   {"32767", 32767}, {"-32768", -32768}, {"32768", {}},
                          {"", {}},    {"   ", {}},      {"+3", {}},         {"1.5", {}},
                          {"1 2", {}}, {"abc", {}},      {"-", {}},          {"１２", {}}};
    for (const Case& c : cases)
        EXPECT_EQ(readWholeNumber(QString::fromUtf8(c.text)), c.value) << c.text;

    FixedTypography controls;
    const Typography t = readTypography(controls);
    EXPECT_EQ(t.fontName, QStringLiteral("黑体"));
    EXPECT_EQ(t.size, 12);
    EXPECT_EQ(t.vOffset, 0);

    // Each end of each range is still inside it.
    struct Edge {
        QString FixedTypography::*field;
        int Typography::*value;
        const char* text;
        int expected;
    };
    const Edge edges[] = {
        {&FixedTypography::vOffset, &Typography::vOffset, "16", 16},
        {&FixedTypography::vOffset, &Typography::vOffset, "-16", -16},
        {&FixedTypography::hOffset, &Typography::hOffset, " 16", 16},
        {&FixedTypography::hOffset, &Typography::hOffset, "-16 ", -16},
        {&FixedTypography::size, &Typography::size, "1", 1},
        {&FixedTypography::size, &Typography::size, "32767", 32767},
    };
    for (const Edge& e : edges) {
        FixedTypography c;
        c.*e.field = QString::fromUtf8(e.text);
        try {
            EXPECT_EQ(readTypography(c).*e.value, e.expected) << e.text;
        } catch (const GlyphError& err) {
            ADD_FAILURE() << e.text << " was refused: " << err.english().toStdString();
        }
    }

    // A whole number out of its field's range is named as such, with the range.
    struct Bad {
        QString FixedTypography::*field;
        const char* text;
        const char* zh;
        const char* en;
        const char* why;
    };
    const Bad bad[] = {
        {&FixedTypography::size, "12pt", "字体大小", "font size", "is not a whole number"},
        {&FixedTypography::size, "0", "字体大小", "font size", "is outside 1..32767"},
        {&FixedTypography::size, "100000", "字体大小", "font size", "is outside 1..32767"},
        {&FixedTypography::vOffset, "17", "上下偏移", "up-down offset", "is outside -16..16"},
        {&FixedTypography::vOffset, "x", "上下偏移", "up-down offset", "is not a whole number"},
        {&FixedTypography::vOffset, "-9999999", "上下偏移", "up-down offset", "is outside -16..16"},
        {&FixedTypography::hOffset, "-17", "左右偏移", "left-right offset", "is outside -16..16"},
        {&FixedTypography::vOffset, "-17", "上下偏移", "up-down offset", "is outside -16..16"},
        {&FixedTypography::hOffset, "17", "左右偏移", "left-right offset", "is outside -16..16"},
    };
    for (const Bad& b : bad) {
        FixedTypography c;
        c.*b.field = QString::fromUtf8(b.text);
        try {
            readTypography(c);
            ADD_FAILURE() << b.text << " was accepted";
        } catch (const GlyphError& e) {
            EXPECT_TRUE(e.chinese().contains(QString::fromUtf8(b.zh))) << e.chinese().toStdString();
            EXPECT_TRUE(e.chinese().contains(QString::fromUtf8(b.text)))
                << e.chinese().toStdString();
            EXPECT_TRUE(e.english().contains(QString::fromUtf8(b.en))) << e.english().toStdString();
            EXPECT_TRUE(e.english().contains(QString::fromUtf8(b.why)))
                << e.english().toStdString();
        }
    }
}

// The windows mark a field by the rule the render reads it with: both take the ends of each
// range and refuse one step past them.
TEST(TypographyReading, FieldChecksTakeWhatTheRenderTakes) {
    struct Case {
        QString FixedTypography::*field;
        bool (*check)(const QString&);
        const char* text;
        bool taken;
    };
    const auto size = &FixedTypography::size;
    const auto v = &FixedTypography::vOffset;
    const auto h = &FixedTypography::hOffset;
    const Case cases[] = {
        {size, isFontSizeText, "1", true},      {size, isFontSizeText, " 32767 ", true},
        {size, isFontSizeText, "0", false},     {size, isFontSizeText, "-1", false},
        {size, isFontSizeText, "32768", false}, {size, isFontSizeText, "12pt", false},
        {v, isOffsetText, "  16", true},        {v, isOffsetText, " -16", true},
        {v, isOffsetText, "  0", true},         {v, isOffsetText, "  17", false},
        {v, isOffsetText, "-17", false},        {v, isOffsetText, "", false},
        {h, isOffsetText, "16", true},          {h, isOffsetText, "-16", true},
        {h, isOffsetText, "17", false},         {h, isOffsetText, " -17", false},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(c.check(text), c.taken) << c.text;
        FixedTypography controls;
        controls.*c.field = text;
        bool rendered = true;
        try {
            readTypography(controls);
        } catch (const GlyphError&) {
            rendered = false;
        }
        EXPECT_EQ(rendered, c.taken) << c.text;
    }
}

TEST_F(SystemFont, OffsetsShiftTheCanvas) {
    // The canvas as the font draws it, read straight from a CLogFont made the same way.
    CLogFont reference;
    reference.Text_Init();
    const FontObject hei = fontNamed("黑体", 12);
    reference.setLogFont(&hei);
    reference.TextOutXP(0, 0, QStringLiteral("国"), rgbColor(1, 0, 0), 0, true);
    const auto canvasInk = [&](int x, int y) {
        return x >= 0 && x < 16 && y >= 0 && y < 16 && GetPixel(reference.mDC(), x, y) != kWhite;
    };

    struct Case {
        int v;
        int h;
    };
    const Case cases[] = {{0, 0},   {3, 0},  {0, -2},  {-5, 7}, {16, 0},
                          {-16, 0}, {0, 16}, {0, -16}, {1, 1}};
    for (const Case& c : cases) {
        RendererSlot slot;
        Typography t = defaults();
        t.vOffset = c.v;
        t.hOffset = c.h;
        const RowBitmap rows = drawCharacter(u'国', t, slot);
        for (int r = 0; r < 16; ++r) {
            for (int col = 0; col < 16; ++col) {
                ASSERT_EQ(dot(rows, r, col), canvasInk(col - c.h, r - c.v))
                    << "V " << c.v << " H " << c.h << " dot " << r << "," << col;
            }
        }
        if (c.v == 16 || c.v == -16 || c.h == 16 || c.h == -16) {
            EXPECT_EQ(inkCount(rows), 0);
        }
    }

    // V = 3 in words: rows 0..2 blank, row 3 is canvas row 0. H = -2: columns 14, 15 blank.
    RendererSlot slot;
    Typography down = defaults();
    down.vOffset = 3;
    const RowBitmap shifted = drawCharacter(u'国', down, slot);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 16; ++c) EXPECT_FALSE(shifted.ink(r, c)) << r << " " << c;
    Typography left = defaults();
    left.hOffset = -2;
    const RowBitmap moved = drawCharacter(u'国', left, slot);
    for (int r = 0; r < 16; ++r) EXPECT_FALSE(moved.ink(r, 14) || moved.ink(r, 15)) << r;

    // A space draws nothing.
    EXPECT_EQ(inkCount(drawCharacter(u' ', defaults(), slot)), 0);
    // The slot holds the last render's font; its canvas is already released.
    ASSERT_TRUE(slot.logFont);
    EXPECT_NE(slot.logFont->Handle(), nullptr);
    EXPECT_EQ(slot.logFont->mDC(), nullptr);
}

// Measured in slices, a new font's placement starts from its sample and ends where the whole
// measurement puts it; a change of the value already handed out is announced once.
TEST_F(SystemFont, PlacementMeasuredInSlicesEndsAtTheWholeMeasurement) {
    QFont sliced(QStringLiteral("AR PL UKai CN"));
    sliced.setPixelSize(19);
    sliced.setStyleStrategy(QFont::NoAntialias);
    QFont whole = sliced;
    whole.setWordSpacing(1);  // the same drawing of every character, under another key
    ASSERT_NE(sliced.key(), whole.key());

    QSignalSpy changed(&PlacementSurveys::instance(), &PlacementSurveys::placementChanged);
    surveyPlacementInBackground(true);
    const int first = cellBaseline(sliced, u'国');
    cellBaseline(sliced, u'A');
    EXPECT_FALSE(placementSettled(sliced));
    for (int i = 0; i < 1000 && !placementSettled(sliced); ++i) QCoreApplication::processEvents();
    surveyPlacementInBackground(false);
    ASSERT_TRUE(placementSettled(sliced));

    const int last = cellBaseline(sliced, u'国');
    EXPECT_EQ(last, cellBaseline(whole, u'国'));
    EXPECT_EQ(changed.size(), first == last ? 0 : 1);

    // Settling does the rest in slices, the caller's work between them.
    QFont settled = sliced;
    settled.setPixelSize(23);
    surveyPlacementInBackground(true);
    cellBaseline(settled, u'国');
    surveyPlacementInBackground(false);
    int between = 0;
    settlePlacement(settled, [&] { ++between; });
    EXPECT_TRUE(placementSettled(settled));
    EXPECT_GT(between, 10);
}

// With the start-up controls every GB2312 hanzi keeps all its ink inside the cell, and ASCII
// letters and digits keep theirs, descenders included.
TEST_F(SystemFont, DefaultsKeepEveryHanziInsideTheCell) {
    QByteArray gb;
    for (int lead = 0xB0; lead <= 0xF7; ++lead)
        for (int trail = 0xA1; trail <= 0xFE; ++trail)
            if (!(lead == 0xD7 && trail >= 0xFA)) gb.append(char(lead)).append(char(trail));
    const QString hanzi = fromCodePage(gb);
    ASSERT_EQ(hanzi.size(), 6763);
    QString ascii;
    for (char c = '!'; c <= '~'; ++c)
        if (QChar(c).isLetterOrNumber()) ascii += QLatin1Char(c);

    const QFont font =
        qtFontOf(makeLogFontRecord(fontNamed("黑体", 12), 0.0f, false, true, screenDotsPerInchY()));
    ASSERT_EQ(QFontInfo(font).family(), familyAsReported("WenQuanYi Zen Hei Sharp"));
    // The whole drawing on a canvas with room around it, the cell in its middle.
    const auto wholeInk = [&](QChar ch) {
        QImage big(48, 48, QImage::Format_RGB32);
        big.fill(Qt::white);
        QPainter p(&big);
        const QFont drawnWith = fontForCharacter(font, ch.unicode());
        p.setFont(drawnWith);
        p.setPen(QColor(1, 0, 0));
        p.drawText(16 + cellLeft(drawnWith, ch.unicode()),
                   16 + cellBaseline(drawnWith, ch.unicode()), QString(ch));
        p.end();
        int all = 0;
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 48; ++x) all += big.pixel(x, y) != 0xFFFFFFFF;
        return all;
    };
    RendererSlot slot;
    int lost = 0;
    for (QChar ch : hanzi + ascii) {
        const int inCell = inkCount(drawCharacter(ch.unicode(), defaults(), slot));
        const int drawn = wholeInk(ch);
        if (inCell != drawn || drawn == 0) {
            ++lost;
            ADD_FAILURE() << "U+" << std::hex << int(ch.unicode()) << ": " << std::dec
                          << drawn - inCell << " of " << drawn << " dots outside the cell";
            if (lost > 10) break;
        }
    }
    EXPECT_EQ(lost, 0);
    // The descenders are really there: g reaches further down than a.
    const RowBitmap g = drawCharacter(u'g', defaults(), slot);
    const RowBitmap a = drawCharacter(u'a', defaults(), slot);
    const auto lowest = [](const RowBitmap& rows) {
        int last = -1;
        for (int r = 0; r < 16; ++r)
            for (int c = 0; c < 16; ++c)
                if (rows.ink(r, c)) last = r;
        return last;
    };
    EXPECT_GT(lowest(g), lowest(a));
}

TEST_F(SystemFont, LoadwordFillsTheBufferOfTheClass) {
    FixedTypography controls;
    SystemRasteriser r(controls);
    r.loadword(u'中');
    const RowBitmap zhong = r.rowBitmap();
    EXPECT_EQ(r.columnGlyph(), encodeFullCell(zhong));
    const ColumnGlyph fullBefore = r.columnGlyph();
    r.loadword(u'A');
    EXPECT_EQ(r.halfColumnGlyph(), encodeHalfCell(leftHalfOf(r.rowBitmap())));
    EXPECT_EQ(r.columnGlyph(), fullBefore);  // the other buffer keeps what it held
    // A question mark is full-width and gets a 16-dot cell of its own shape.
    r.loadword(u'?');
    EXPECT_EQ(r.columnGlyph(), encodeFullCell(r.rowBitmap()));
    EXPECT_NE(r.columnGlyph(), fullBefore);
    // A character outside the code page is drawn as itself, not as its "?".
    r.loadword(u'한');
    EXPECT_NE(r.rowBitmap(), drawCharacter(u'?', defaults(), r.rendererSlot()));

    // A bad offset is an error of the render, and the row buffer stays as it was.
    const RowBitmap before = r.rowBitmap();
    controls.vOffset = QStringLiteral("17");
    EXPECT_THROW(r.makeword(u'A'), GlyphError);
    EXPECT_EQ(r.rowBitmap(), before);
}

TEST_F(SystemFont, PreviewCellNeverThrows) {
    FixedTypography controls;
    RendererSlot slot;
    const PreviewCell good = previewCell(u'中', controls, slot);
    ASSERT_TRUE(good.valid);
    EXPECT_EQ(good.dots, drawCharacter(u'中', defaults(), slot));
    // A half-width character keeps its full 16-column drawing in the preview.
    EXPECT_EQ(previewCell(u'W', controls, slot).dots, drawCharacter(u'W', defaults(), slot));

    for (auto [field, text] : {std::pair{&FixedTypography::size, "big"},
                               {&FixedTypography::vOffset, "99"},
                               {&FixedTypography::hOffset, "1.5"}}) {
        FixedTypography bad;
        bad.*field = QString::fromUtf8(text);
        const PreviewCell cell = previewCell(u'中', bad, slot);
        EXPECT_FALSE(cell.valid) << text;
        EXPECT_FALSE(cell.lit(5, 5)) << text;
    }
}

TEST_F(SystemFont, FarSizesAndUnknownNamesStillRender) {
    RendererSlot slot;
    for (int size : {0, 1, -12, 72, 500, 32767}) {
        Typography t = defaults();
        t.size = size;
        EXPECT_NO_THROW(drawCharacter(u'中', t, slot)) << size;
    }
    Typography unknown = defaults();
    unknown.fontName = QStringLiteral("No Such Font At All");
    EXPECT_GT(inkCount(drawCharacter(u'中', unknown, slot)), 20);
    // A name of the font list with its trailing blank finds its substitute.
    FontObject bell = fontNamed("Bell MT ", 12);
    EXPECT_EQ(QFontInfo(qtFontOf(makeLogFontRecord(bell, 0.0f, false, true, 96))).family(),
              familyAsReported("Liberation Serif"));
}
