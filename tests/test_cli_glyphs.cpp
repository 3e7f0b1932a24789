#include "cell_encoding.h"
#include "code_page.h"
#include "font_file_glyph_source.h"
#include "pty_sign.h"
#include "run_program.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tavlo;
using namespace tavlo::test;

namespace {
const QString kTavlo = QStringLiteral(TAVLO_BIN_DIR "/tavlo");
}

TEST(CliSend, TextReachesTheSign) {
    PtySign sign;
    const ProgramResult r =
        runProgram(kTavlo, {"send", "--port", sign.path(), "--digit-pairs", "中A12"});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, QStringLiteral("4个字符已下载完毕！\nCharacter-downloading is over.\n"));
    // Not a terminal: one progress line per cell.
    EXPECT_EQ(r.err.count(QStringLiteral("已下载:")), 3) << r.err.toStdString();
    ASSERT_EQ(sign.frames().size(), 3u);
    EXPECT_EQ(sign.model().cells(), (std::map<int, int>{{0x0100, 32}, {0x0120, 16}, {0x0130, 32}}));
}

TEST(CliSend, FileTextAndLineBreaks) {
    QTemporaryDir dir;
    QFile f(dir.filePath("t.txt"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("A\nB");  // a LF alone is a character of its line, as in the window's text box
    f.close();
    PtySign sign;
    const ProgramResult r =
        runProgram(kTavlo, {"send", "--port", sign.path(), "--file", f.fileName()});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(sign.frames().size(), 3u);
    EXPECT_TRUE(r.out.startsWith(QStringLiteral("3个字符")));
}

TEST(CliSend, RefusalsSendNothing) {
    PtySign sign;
    struct Case {
        QStringList args;
        int exitCode;
    };
    const Case cases[] = {
        {{"send", "--port", sign.path(), "--voffset", "17", "A"}, 2},
        {{"send", "--port", sign.path(), "--size", "big", "A"}, 2},
        {{"send", "--port", sign.path(), QString(2041, QChar(u'中'))}, 1},
        {{"send", "--port", sign.path(), "--glyphs", "magic", "A"}, 2},
        {{"send", "--port", sign.path()}, 2},
        {{"send", "--port", sign.path(), "--file", "/nonexistent/t.txt"}, 1},
        {{"render", "A"}, 2},
        {{"send", "--port", sign.path(), "--glyphs", "files", "--style", "楷体", "A"}, 2},
        {{"send", "--port", sign.path(), "--glyphs", "files", "--font-dir", "/nonexistent/fonts",
          "A"},
         1},
    };
    for (const Case& c : cases) {
        const ProgramResult r = runProgram(kTavlo, c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.args.join(' ').left(80).toStdString() << "\n"
                                          << r.err.toStdString();
    }
    EXPECT_EQ(sign.bytesReceived(), 0);
}

TEST(CliRender, OneCellPerCharacterAtAReadableSize) {
    QTemporaryDir dir;
    const QString png = dir.filePath("cells.png");
    const ProgramResult r = runProgram(kTavlo, {"render", "--png", png, "中A"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QImage image(png);
    ASSERT_FALSE(image.isNull());
    // An indexed picture: one line of a full and a half cell, 8 pixels a dot, a gap between
    // them and the mark strip under them.
    EXPECT_EQ(image.format(), QImage::Format_Indexed8);
    EXPECT_EQ(image.size(), QSize(16 * 8 + 4 + 8 * 8, 16 * 8 + 4));
    // Lit dots are red: the hanzi cell has many, the half cell after it some.
    const auto redDots = [&](int left, int columns) {
        int red = 0;
        for (int y = 0; y < 16 * 8; y += 8)
            for (int x = left; x < left + columns * 8; x += 8)
                red += image.pixel(x + 2, y + 2) == qRgb(255, 0, 0);
        return red;
    };
    EXPECT_GT(redDots(0, 16), 40);
    EXPECT_GT(redDots(16 * 8 + 4, 8), 5);
    // What the store holds of it, the windows' meter line.
    EXPECT_TRUE(r.out.contains(QStringLiteral("已用 48 / 65 280 字节，可存下 2 / 2 个字符")))
        << r.out.toStdString();
    EXPECT_TRUE(
        r.out.contains(QStringLiteral("Store: 48 of 65 280 bytes used, 2 of 2 characters fit")));

    // --scale sets the pixels a dot; it takes a whole number from 1 on.
    const ProgramResult small = runProgram(kTavlo, {"render", "--scale", "1", "--png", png, "中A"});
    ASSERT_EQ(small.exitCode, 0) << small.err.toStdString();
    EXPECT_EQ(QImage(png).size(), QSize(16 + 1 + 8, 16 + 2));
    for (const char* bad : {"0", "x", "33"})
        EXPECT_EQ(runProgram(kTavlo, {"render", "--scale", bad, "--png", png, "A"}).exitCode, 2)
            << bad;
}

// The meter at the store's end: what fits, and where a download would refuse the rest.
TEST(CliRender, ATextPastTheStoreIsRefusedWhereTheDownloadRefusesIt) {
    QTemporaryDir dir;
    const QString png = dir.filePath("long.png");
    const ProgramResult r =
        runProgram(kTavlo, {"render", "--png", png, QString(2041, QChar(u'中'))});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(
        r.out.contains(QStringLiteral("存储区：已用 65 280 / 65 280 字节，可存下 2040 / 2041 "
                                      "个字符；文本过长，从第 2041 个字符起存不下")))
        << r.out.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("标牌只能存下前 2040 个字符")))
        << r.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(png));
}

// The font-file glyphs: each style takes its block A glyphs from its own file, the sign stores
// what the font-file source reads, and a question mark is a half cell there.
TEST(CliSend, FontFileGlyphsInEachStyle) {
    const QString folder = QStringLiteral(TAVLO_BIN_DIR);
    for (int style = 0; style < 3; ++style) {
        PtySign sign;
        const ProgramResult r =
            runProgram(kTavlo, {"send", "--port", sign.path(), "--glyphs", "files", "--style",
                                kFontFileStyles[style], "中A?"});
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        ASSERT_EQ(sign.frames().size(), 3u);
        EXPECT_EQ(sign.model().cells(),
                  (std::map<int, int>{{0x0100, 32}, {0x0120, 16}, {0x0130, 16}}));
        FontFileGlyphSource source(folder, [style] { return style; });
        const ColumnGlyph zhong = source.fullCell(char32_t(0x4E2D), ansiCode(QChar(0x4E2D)));
        EXPECT_EQ(sign.model().glyphAt(0x0100, 32),
                  QByteArray(reinterpret_cast<const char*>(zhong.data()), 32))
            << kFontFileStyles[style].toStdString();
        const HalfColumnGlyph question = source.halfCell(char32_t('?'), '?');
        EXPECT_EQ(sign.model().glyphAt(0x0130, 16),
                  QByteArray(reinterpret_cast<const char*>(question.data()), 16));
    }
}

TEST(CliRender, AFontFolderWithoutFontFilesIsNamed) {
    QTemporaryDir empty;
    const QString png = QDir(empty.path()).filePath("dark.png");
    const ProgramResult r = runProgram(
        kTavlo, {"render", "--glyphs", "files", "--font-dir", empty.path(), "--png", png, "A"});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("There are no font files in")))
        << r.err.toStdString();
}
