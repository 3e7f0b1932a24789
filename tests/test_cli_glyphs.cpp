#include "glyph/cell_encoding.h"
#include "glyph/code_page.h"
#include "glyph/font_file_glyph_source.h"
#include "pty_sign.h"
#include "run_program.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <locale.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

using namespace tavlo;
using namespace tavlo::test;

namespace {
const QString kTavlo = QStringLiteral(TAVLO_BIN_DIR "/tavlo");

// A `tavlo check` and the start of each line it prints before the store meter's two.
struct CheckCase {
    QStringList args;
    int exitCode;
    QStringList lines;
};

// Runs the check and compares what it prints; a refused command (exit 2) prints no store meter.
void expectCheck(const CheckCase& c) {
    const ProgramResult r = runProgram(kTavlo, c.args);
    const std::string what = c.args.join(' ').toStdString();
    EXPECT_EQ(r.exitCode, c.exitCode) << what << "\n" << r.err.toStdString();
    QStringList lines = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (c.exitCode != 2) {
        ASSERT_GE(lines.size(), 2) << what;
        EXPECT_TRUE(lines.takeLast().startsWith(QStringLiteral("Store: "))) << what;
        EXPECT_TRUE(lines.takeLast().startsWith(QStringLiteral("存储区："))) << what;
    }
    ASSERT_EQ(lines.size(), c.lines.size()) << what << "\n" << r.out.toStdString();
    for (qsizetype i = 0; i < lines.size(); ++i)
        EXPECT_TRUE(lines[i].startsWith(c.lines[i])) << what << ": " << lines[i].toStdString();
}
}  // namespace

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
    EXPECT_TRUE(
        r.err.contains(QStringLiteral("Font files this text needs are missing or empty in")))
        << r.err.toStdString();
}

// tavlo check: one line per flagged character (position, character, reason), exit 1 when any,
// then the store meter's two lines.
TEST(CliCheck, FlagsEachCharacterThatWillNotShowAsTyped) {
    QTemporaryDir blanked;
    for (const char* name : {"asc16", "HZK16.GBK", "HZK16s", "FS16"})
        ASSERT_TRUE(QFile::copy(QDir(TAVLO_BIN_DIR).filePath(name), blanked.filePath(name)));
    QFile hei(blanked.filePath("HZK16s"));
    ASSERT_TRUE(hei.open(QIODevice::ReadWrite));
    hei.seek(5029 * 32);  // 中 (D6 D0)
    hei.write(QByteArray(32, '\0'));
    hei.close();
    const CheckCase cases[] = {
        {{"check", "欢迎光临！OPEN"}, 0, {}},
        {{"check", "A😀"}, 1, {"2\t😀\t"}},
        {{"check", "--voffset", "12", "中"}, 1, {"1\t中\t字形超出点阵"}},
        {{"check", "--glyphs", "files", "中A한"}, 1, {"3\t한\tGBK 无此字"}},
        {{"check", "--glyphs", "files", "--font-dir", blanked.path(), "A中国"}, 1, {"2\t中\t"}},
        {{"check", "--size", "big", "A"}, 2, {}},
    };
    for (const CheckCase& c : cases) expectCheck(c);
}

// Characters pasted from a web page that GBK lacks fail the check, named by code point, in both
// editions; a file that ends with a line break (as every file a Linux editor writes) is noted
// before the store meter and does not fail it.
TEST(CliCheck, NamesInvisibleCharactersByCodePointAndNotesAClosingLineBreak) {
    QTemporaryDir dir;
    const auto file = [&dir](const char* name, const char* utf8) {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(utf8);
        return f.fileName();
    };
    const QString hours = QStringLiteral("营业\u00A08:00\u200222:00");
    const QString vim = file("vim.txt", "店面转让\n");
    const QString pasted = file("pasted.txt", "营业\u00A08:00\u200222:00\n");
    const QString note = QStringLiteral("注意：文字以换行结束，标牌上信息的末尾将是 1 个空白格");
    const QString noteEn = QStringLiteral(
        "Note: the text ends with a line break, so the message on the sign ends with 1 blank cell");
    const CheckCase cases[] = {
        {{"check", hours},
         1,
         {"3\tU+00A0 no-break space\tGBK 无此字，将发送一个全角空白格",
          "8\tU+2002 en space\tGBK 无此字，将发送一个全角空白格"}},
        {{"check", "--glyphs", "files", hours},
         1,
         {"3\tU+00A0 no-break space\tGBK 无此字，将发送“?”",
          "8\tU+2002 en space\tGBK 无此字，将发送“?”"}},
        {{"check", QStringLiteral("中\u200B\uFEFF文")},
         1,
         {"2\tU+200B zero-width space\t",
          "3\tU+FEFF zero-width no-break space (byte-order mark)\t"}},
        {{"check", "--encoding", "utf-8", "--file", vim}, 0, {note, noteEn}},
        {{"check", "--glyphs", "files", "--encoding", "utf-8", "--file", vim}, 0, {note, noteEn}},
        {{"check", "--encoding", "utf-8", "--file", pasted},
         1,
         {"3\tU+00A0 no-break space\t", "8\tU+2002 en space\t", note, noteEn}},
    };
    for (const CheckCase& c : cases) expectCheck(c);
}

// A font-file download refuses, names the files and sends nothing when a file the text needs is
// missing, empty or not a readable regular file; --allow-dark sends dark cells for the first two.
TEST(CliSend, FontFilesMissingEmptyOrUnreadableAreNamed) {
    struct Case {
        const char* what;
        std::function<void(const QString& folder)> spoil;
        const char* named;
        bool darkAllowed;  // --allow-dark lets it through
    };
    const auto hei = [](const QString& folder) { return QDir(folder).filePath("HZK16s"); };
    const Case cases[] = {
        {"missing", [&](const QString& f) { QFile::remove(hei(f)); }, "HZK16s (missing)", true},
        {"empty", [&](const QString& f) { QFile(hei(f)).resize(0); }, "HZK16s (empty)", true},
        {"FIFO",
         [&](const QString& f) {
             QFile::remove(hei(f));
             ASSERT_EQ(::mkfifo(QFile::encodeName(hei(f)).constData(), 0644), 0);
         },
         "not a regular file", false},
        {"link loop",
         [&](const QString& f) {
             QFile::remove(hei(f));
             QFile::link(hei(f), hei(f));
         },
         "Too many levels of symbolic links", false},
    };
    for (const Case& c : cases) {
        QTemporaryDir folder;
        for (const char* name : {"asc16", "HZK16.GBK", "HZK16s", "FS16"})
            ASSERT_TRUE(QFile::copy(QDir(TAVLO_BIN_DIR).filePath(name), folder.filePath(name)));
        c.spoil(folder.path());
        for (bool allowDark : {false, true}) {
            PtySign sign;
            QStringList args{"send",  "--port",     sign.path(),  "--glyphs",
                             "files", "--font-dir", folder.path()};
            if (allowDark) args << "--allow-dark";
            args << "中A";
            const ProgramResult r = runProgram(kTavlo, args);
            const bool through = allowDark && c.darkAllowed;
            EXPECT_EQ(r.exitCode, through ? 0 : 1) << c.what << " " << allowDark << "\n"
                                                   << r.err.toStdString();
            EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.named))) << c.what << "\n"
                                                                    << r.err.toStdString();
            EXPECT_EQ(sign.frames().size(), through ? 2u : 0u) << c.what;
            if (through) {
                EXPECT_EQ(sign.model().glyphAt(0x0100, 32), QByteArray(32, '\xFF'));
            }
        }
    }
}

TEST(CliSend, AFontFolderThatMayNotBeSearchedIsAReadFailure) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "root searches every folder whatever its mode: the failure cannot happen "
                        "(the link-loop case takes the same path)";
    QTemporaryDir dir;
    const QString locked = dir.filePath("fonts");
    ASSERT_TRUE(QDir(dir.path()).mkdir("fonts"));
    for (const char* name : {"asc16", "HZK16.GBK", "HZK16s", "FS16"})
        ASSERT_TRUE(QFile::copy(QDir(TAVLO_BIN_DIR).filePath(name), QDir(locked).filePath(name)));
    ASSERT_EQ(::chmod(QFile::encodeName(locked).constData(), 0600), 0);
    PtySign sign;
    const ProgramResult r = runProgram(
        kTavlo, {"send", "--port", sign.path(), "--glyphs", "files", "--font-dir", locked, "中A"});
    ::chmod(QFile::encodeName(locked).constData(), 0700);
    EXPECT_EQ(r.exitCode, 1) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("Permission denied"))) << r.err.toStdString();
    EXPECT_EQ(sign.bytesReceived(), 0);
}

namespace {

// Whether the system has the locale: without it a program quietly runs in C, and a test in it
// would prove nothing.
bool localeInstalled(const QString& name) {
    const locale_t made = ::newlocale(LC_ALL_MASK, name.toUtf8().constData(), locale_t(0));
    if (made) ::freelocale(made);
    return made != locale_t(0);
}

void expectLocalesInstalled() {
    for (const QString& locale : kLocales)
        ASSERT_TRUE(localeInstalled(locale))
            << locale.toStdString() << " is not generated here (locale-gen; test.sh does it)";
}

// The cells of `text` as `tavlo render` stores them, one pixel a dot, run in `locale`.
QImage cellsIn(const QString& locale, const QStringList& options, const QString& text,
               const QString& png) {
    QFile::remove(png);
    const ProgramResult r = runProgram(
        kTavlo, QStringList{"render"} + options + QStringList{"--scale", "1", "--png", png, text},
        30000, environmentIn(locale));
    EXPECT_EQ(r.exitCode, 0) << locale.toStdString() << "\n" << r.err.toStdString();
    return QImage(png).convertToFormat(QImage::Format_RGB32);
}

}  // namespace

// The locale names the fonts (fontconfig hands Qt 文泉驿点阵正黑 under zh_CN and WenQuanYi Zen Hei
// Sharp under C) but must not change a cell: the same text with the same typography gives the
// same cells in every locale. Each locale is a program of its own: Qt reads it at its start.
TEST(CliLocales, TheSameCellsInEveryLocale) {
    expectLocalesInstalled();
    struct Case {
        const char* name;
        QStringList options;
    };
    const Case cases[] = {
        {"the defaults (黑体 12)", {}},
        {"宋体 12", {"--font", "宋体"}},
        {"楷体 16 with offsets",
         {"--font", "楷体", "--size", "16", "--voffset", "2", "--hoffset", "-1"}},
        {"Arial 12", {"--font", "Arial"}},
        {"Courier New 10", {"--font", "Courier New", "--size", "10"}},
        {"the font files", {"--glyphs", "files"}},
    };
    const QString text = QStringLiteral("OPEN WELCOME Mon-Fri 8:00-22:00 欢迎光临！¥9.9");
    QTemporaryDir dir;
    const QString png = dir.filePath("cells.png");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage reference = cellsIn(QStringLiteral("C"), c.options, text, png);
        ASSERT_FALSE(reference.isNull());
        for (const QString& locale : kLocales.mid(1))
            EXPECT_TRUE(cellsIn(locale, c.options, text, png) == reference)
                << "cells differ in " << locale.toStdString();
    }
}

// With the defaults every printable ASCII character keeps all its ink in its half cell, in every
// locale.
TEST(CliLocales, NoPrintableAsciiLosesInkWithTheDefaults) {
    expectLocalesInstalled();
    QString ascii;
    for (char c = ' '; c <= '~'; ++c) ascii += QLatin1Char(c);
    for (const QString& locale : kLocales) {
        const ProgramResult r = runProgram(kTavlo, {"check", ascii}, 30000, environmentIn(locale));
        EXPECT_EQ(r.exitCode, 0) << locale.toStdString() << "\n" << r.out.toStdString();
    }
}

// A font file that cannot be read is named with the system's reason, each line in its own
// language: glibc translates its texts into the locale's language, which must not reach the
// English line (nor English the Chinese one).
TEST(CliLocales, AnUnreadableFontFileGivesEachLineItsOwnLanguage) {
    expectLocalesInstalled();
    struct Case {
        const char* name;
        std::function<void(const QString& file)> spoil;
        const char* chinese;
        const char* english;
    };
    const Case cases[] = {
        {"link loop", [](const QString& f) { QFile::link(f, f); }, "（符号连接的层数过多）",
         "(Too many levels of symbolic links)"},
        {"FIFO", [](const QString& f) { ::mkfifo(QFile::encodeName(f).constData(), 0644); },
         "（不是普通文件）", "(not a regular file)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        for (const char* name : {"asc16", "HZK16.GBK", "FS16"})
            ASSERT_TRUE(QFile::copy(QDir(TAVLO_BIN_DIR).filePath(name), folder.filePath(name)));
        c.spoil(folder.filePath("HZK16s"));
        for (const QString& locale : kLocales) {
            const ProgramResult r =
                runProgram(kTavlo,
                           {"render", "--glyphs", "files", "--font-dir", folder.path(), "--png",
                            folder.filePath("x.png"), "中"},
                           30000, environmentIn(locale));
            EXPECT_EQ(r.exitCode, 1) << locale.toStdString();
            const QStringList lines = r.err.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            ASSERT_GE(lines.size(), 2) << locale.toStdString() << "\n" << r.err.toStdString();
            EXPECT_TRUE(lines[0].startsWith(QStringLiteral("字体文件")) &&
                        lines[0].endsWith(QString::fromUtf8(c.chinese)))
                << locale.toStdString() << ": " << lines[0].toStdString();
            EXPECT_TRUE(lines[1].startsWith(QStringLiteral("the font file")) &&
                        lines[1].endsWith(QString::fromUtf8(c.english)))
                << locale.toStdString() << ": " << lines[1].toStdString();
        }
    }
}
