#include "cell_encoding.h"
#include "code_page.h"
#include "font_file_glyph_source.h"
#include "pty_sign.h"
#include "run_program.h"

#include <QDir>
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
    EXPECT_EQ(image.height(), 16 * 8);
    // Lit dots are red: the hanzi cell has many, the half cell after it some.
    int red = 0;
    for (int y = 0; y < image.height(); y += 8)
        for (int x = 0; x < 24 * 8; x += 8) red += image.pixel(x + 2, y + 2) == qRgb(255, 0, 0);
    EXPECT_GT(red, 40);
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
