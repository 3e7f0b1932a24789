// A text file is the same cells whether the window opens and sends it or `tavlo send --file`
// does, and a text the programs saved reopens as itself in both; a character outside the BMP is
// one cell in both editions. Real windows, the real CLI, the virtual sign on a pseudo-terminal.
#include "cli_glyphs.h"
#include "dot_preview.h"
#include "glyph/cell_encoding.h"
#include "glyph/code_page.h"
#include "glyph/font_file_glyph_source.h"
#include "glyph/font_substitutes.h"
#include "glyph/system_rasteriser.h"
#include "main_form_203.h"
#include "main_form_204.h"
#include "run_program.h"
#include "sign_fixture.h"
#include "sign_frames.h"
#include "test_files.h"
#include "text/text_box.h"
#include "text/text_encoding.h"
#include "window_fixture.h"

#include <QCommandLineParser>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <gtest/gtest.h>

using namespace tavlo;
using namespace tavlo::test;

namespace {

const QString kBinFolder = QStringLiteral(TAVLO_BIN_DIR);
const QString kTavlo = QStringLiteral(TAVLO_BIN_DIR "/tavlo");

// The text in an encoding as the users' editors save it.
QByteArray saved(const QString& text, TextEncoding encoding, bool mark = false,
                 bool bigEndian = false) {
    return encodeTextBytes(text, {encoding, mark, bigEndian}).value();
}

struct FileCase {
    const char* name;
    QByteArray bytes;
    QString text;    // what the text box holds once the file is open
    QString readAs;  // the encoding the window and the CLI name; empty for a plain GBK read
};

void PrintTo(const FileCase& c, std::ostream* os) {
    *os << c.name;
}

class TextCells : public WindowFixture, public ::testing::WithParamInterface<FileCase> {
  protected:
    void SetUp() override {
        installFontSubstitutes();
        startSign();
        form = std::make_unique<MainForm203>(seams(kBinFolder));
        form->show();
    }
    std::unique_ptr<MainForm203> form;
    QTemporaryDir dir;
};

}  // namespace

// The window opens the file, names the encoding it read when that is not GBK, and sends it;
// `tavlo check` names the same encoding with the text it read, and `tavlo send` sends the same
// cells to a second sign.
TEST_P(TextCells, TheWindowAndTheCliReadAndSendTheSameCells) {
    const FileCase& c = GetParam();
    const QString path = dir.filePath(QStringLiteral("sign.txt"));
    writeFile(path, c.bytes);

    files.answers = {path};
    click(form->open());
    EXPECT_EQ(form->Text1_text(), c.text);
    EXPECT_TRUE(questions.asked.isEmpty()) << questions.asked.front().toStdString();
    if (c.readAs.isEmpty()) {
        ASSERT_TRUE(sink.messages.empty()) << sink.messages[0].text.toStdString();
    } else {
        ASSERT_EQ(sink.messages.size(), 1u);
        EXPECT_TRUE(sink.messages[0].text.contains(QStringLiteral("read as ") + c.readAs))
            << sink.messages[0].text.toStdString();
        sink.messages.clear();
    }
    click(form->send());
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0].text,
              QStringLiteral("%1个字符已下载完毕！\r\nCharacter-downloading is over.")
                  .arg(c.text.toUcs4().size()));

    const ProgramResult check = runProgram(
        kTavlo, {"check", "--glyphs", "files", "--font-dir", kBinFolder, "--file", path});
    if (c.readAs.isEmpty()) {
        EXPECT_FALSE(check.out.contains(QStringLiteral("read as"))) << check.out.toStdString();
    } else {
        QString shown = c.text;
        shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        EXPECT_TRUE(check.out.contains(QStringLiteral("read as ") + c.readAs))
            << check.out.toStdString();
        EXPECT_TRUE(check.out.contains(shown)) << check.out.toStdString();
    }

    PtySign cliSign;
    const ProgramResult r = runProgram(kTavlo, {"send", "--port", cliSign.path(), "--glyphs",
                                                "files", "--font-dir", kBinFolder, "--file", path});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.startsWith(QStringLiteral("%1个字符").arg(c.text.toUcs4().size())))
        << r.out.toStdString();
    // The program has ended; its sign reads the frames it wrote.
    EXPECT_TRUE(waitUntil([&] { return cliSign.frames().size() >= sign->frames().size(); }));
    EXPECT_EQ(rawFrames(cliSign), rawFrames(*sign));
    EXPECT_EQ(cliSign.model().cells(), sign->model().cells());
}

// Realistic sign texts as the users' editors save them: gedit, vim and VS Code write UTF-8
// without a mark and end with LF, Notepad GBK or UTF-16 with its mark, Taiwan's and Hong Kong's
// editors Big5; a text pasted from a chat may need GB18030's four-byte sequences.
INSTANTIATE_TEST_SUITE_P(
    Files, TextCells,
    ::testing::Values(
        FileCase{"GbkCrLf",
                 toCodePage(QStringLiteral("欢迎光临！\r\nA1\r\n")),
                 QStringLiteral("欢迎光临！\r\nA1"),
                 {}},
        FileCase{
            "GbkLfOnly", toCodePage(QStringLiteral("营业\nB\n")), QStringLiteral("营业\nB\n"), {}},
        FileCase{"GbkCrOnly", toCodePage(QStringLiteral("A\rB\r")), QStringLiteral("A\r\nB"), {}},
        FileCase{"Utf8WithoutMark", saved(QStringLiteral("欢迎光临！！"), TextEncoding::Utf8),
                 QStringLiteral("欢迎光临！！"), QStringLiteral("UTF-8")},
        FileCase{"Utf8WithoutMarkFinalLf",
                 saved(QStringLiteral("今日特价!!\n店面转让\n"), TextEncoding::Utf8),
                 QStringLiteral("今日特价!!\n店面转让\n"), QStringLiteral("UTF-8")},
        FileCase{"Utf8WithMark", saved(QStringLiteral("营业 8:00\r\n"), TextEncoding::Utf8, true),
                 QStringLiteral("营业 8:00"), QStringLiteral("UTF-8 with a byte-order mark")},
        FileCase{"Utf8Emoji", saved(QStringLiteral("中 A😀\n"), TextEncoding::Utf8),
                 QStringLiteral("中 A😀\n"), QStringLiteral("UTF-8")},
        FileCase{"Gb18030", saved(QStringLiteral("新品上市🎉 全场八折\r\n"), TextEncoding::Gb18030),
                 QStringLiteral("新品上市🎉 全场八折"), QStringLiteral("GB18030")},
        FileCase{"Big5",
                 saved(QStringLiteral("歡迎光臨 營業時間 8:00-22:00\r\n"), TextEncoding::Big5),
                 QStringLiteral("歡迎光臨 營業時間 8:00-22:00"), QStringLiteral("Big5")},
        FileCase{
            "Utf16LeWithMark", saved(QStringLiteral("营业𠮷\r\n谢谢"), TextEncoding::Utf16, true),
            QStringLiteral("营业𠮷\r\n谢谢"), QStringLiteral("UTF-16 LE with a byte-order mark")},
        FileCase{"Utf16BeWithMark",
                 saved(QStringLiteral("十一 同学"), TextEncoding::Utf16, true, true),
                 QStringLiteral("十一 同学"), QStringLiteral("UTF-16 BE with a byte-order mark")},
        FileCase{"Utf16LeWithoutMark", saved(QStringLiteral("欢迎光临"), TextEncoding::Utf16),
                 QStringLiteral("欢迎光临"), QStringLiteral("UTF-16 LE")},
        FileCase{"Empty", QByteArray(), QString(), {}}),
    [](const ::testing::TestParamInfo<FileCase>& p) { return std::string(p.param.name); });

// Real sign texts, saved by the window, reopen as themselves in the window and through the
// CLI's reading of --file.
TEST_F(WindowFixture, SavedSignTextsReopenAsThemselvesInTheWindowAndTheCli) {
    installFontSubstitutes();
    MainForm203 form(seams(kBinFolder));
    QTemporaryDir dir;
    QStringList texts = kSignWordsValidAsUtf8;
    texts << QStringLiteral("欢迎光临")
          << QStringLiteral("营业时间 8:00-22:00\r\n十一 同学 一 8:00\r\nOPEN 2楼 100元")
          << QStringLiteral("通知：\r\n\r\n医院 谢谢 Thanks\r\n");
    for (const QString& text : texts) {
        const QString path = dir.filePath(QStringLiteral("t.txt"));
        form.setText1(text);
        files.answers = {path, path};
        click(form.save());
        ASSERT_TRUE(questions.asked.isEmpty()) << questions.asked.front().toStdString();
        form.setText1(QStringLiteral("other"));
        click(form.open());
        EXPECT_EQ(form.Text1_text(), text) << text.toStdString();

        QCommandLineParser parser;
        cli::addGlyphOptions(parser);
        ASSERT_TRUE(parser.parse({QStringLiteral("tavlo"), QStringLiteral("--file"), path}));
        QString cliText, error, notice;
        ASSERT_EQ(cli::readText(parser, &cliText, &error, &notice), cli::TextRead::Read)
            << error.toStdString();
        EXPECT_EQ(cliText, text) << text.toStdString();
    }
    EXPECT_TRUE(sink.messages.empty());
}

// Tavlo203: a character GBK cannot hold, one outside the BMP too, is one half cell with the
// question mark of asc16, counted once.
TEST_F(WindowFixture, ACharacterOutsideTheBmpIsOneQuestionMarkCellIn203) {
    installFontSubstitutes();
    startSign();
    MainForm203 form(seams(kBinFolder));
    form.show();
    form.setText1(QStringLiteral("A😀𠮷B"));
    click(form.send());
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0].text,
              QStringLiteral("4个字符已下载完毕！\r\nCharacter-downloading is over."));
    EXPECT_EQ(sign->model().cells(),
              (std::map<int, int>{{0x0100, 16}, {0x0110, 16}, {0x0120, 16}, {0x0130, 16}}));
    FontFileGlyphSource fontFiles(kBinFolder, [] { return 1; });
    const HalfColumnGlyph question = fontFiles.halfCell(U'?', '?');
    const QByteArray expected(reinterpret_cast<const char*>(question.data()), question.size());
    EXPECT_EQ(sign->model().glyphAt(0x0110, 16), expected);
    EXPECT_EQ(sign->model().glyphAt(0x0120, 16), expected);
}

// Tavlo204: the font draws it in one full cell, as any character the code page lacks.
TEST_F(WindowFixture, ACharacterOutsideTheBmpIsOneFullCellIn204) {
    installFontSubstitutes();
    startSign();
    QTemporaryDir folder;
    MainForm204 form(seams(folder.path()));
    form.show();
    form.setText1(QStringLiteral("A😀B"));
    // The preview shows it as one cell too: B is the third.
    FixedTypography defaults;
    RendererSlot slot;
    const auto previewShows = [&](int k, char32_t ch) {
        const RowBitmap rows = drawCharacter(ch, readTypography(defaults), slot);
        for (int r = 0; r < 16; ++r) {
            for (int c = 0; c < 16; ++c) {
                if (form.Picture1()->lit(k, r, c) != rows.ink(r, c)) return false;
            }
        }
        return true;
    };
    EXPECT_TRUE(previewShows(1, U'😀'));
    EXPECT_TRUE(previewShows(2, U'B'));
    EXPECT_TRUE(form.Picture1()->cellDark(3));
    click(form.send());
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0].text,
              QStringLiteral("3个字符已下载完毕！\r\nCharacter-downloading is over."));
    EXPECT_EQ(sign->model().cells(),
              (std::map<int, int>{{0x0100, 16}, {0x0110, 32}, {0x0130, 16}}));
    const ColumnGlyph drawn = encodeFullCell(drawCharacter(U'😀', readTypography(defaults), slot));
    EXPECT_EQ(sign->model().glyphAt(0x0110, 32),
              QByteArray(reinterpret_cast<const char*>(drawn.data()), drawn.size()));
}

// Files that are no sign text are refused at once in the window and the CLI, naming why.
TEST_F(WindowFixture, FilesThatAreNoSignTextAreRefusedAtOnce) {
    installFontSubstitutes();
    MainForm203 form(seams(kBinFolder));
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("pipe.txt"));
    ASSERT_EQ(mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    const QString million = dir.filePath(QStringLiteral("line.txt"));
    writeFile(million, QByteArray(1000000, 'a'));  // one line of a million characters
    const struct {
        QString path;
        QString why;
    } cases[] = {
        {QStringLiteral("/dev/zero"), QStringLiteral("not a regular file")},
        {fifo, QStringLiteral("not a regular file")},
        {million, QStringLiteral("1000000 bytes")},
    };
    for (const auto& c : cases) {
        form.setText1(QStringLiteral("kept"));
        sink.messages.clear();
        files.answers = {c.path};
        click(form.open());
        EXPECT_EQ(form.Text1_text(), QStringLiteral("kept"));
        ASSERT_EQ(sink.messages.size(), 1u);
        EXPECT_TRUE(sink.messages[0].text.contains(c.why)) << sink.messages[0].text.toStdString();

        PtySign cliSign;
        const ProgramResult r =
            runProgram(kTavlo, {"send", "--port", cliSign.path(), "--file", c.path});
        EXPECT_NE(r.exitCode, 0);
        EXPECT_TRUE(r.err.contains(c.why)) << r.err.toStdString();
        EXPECT_EQ(cliSign.bytesReceived(), 0);
    }
}

// The CLI holds a text as the window's text box does: checked against the real box for the
// characters Qt's document treats specially.
TEST_F(WindowFixture, TheCliHoldsATextAsTheTextBoxDoes) {
    MainForm203 form(seams(kBinFolder));
    const QString texts[] = {
        QStringLiteral("a\r\nb\nc\rd"),
        QStringLiteral("\u2029\u2028\uFDD0\uFDD1"),
        QStringLiteral("\t\f\v\u0085\uFFFC\uFEFF😀𠮷"),
        QString(QChar(0)) + QStringLiteral("x\r\n"),
        QStringLiteral("\r\n\r\n"),
    };
    for (const QString& text : texts) {
        form.setText1(text);
        EXPECT_EQ(form.Text1_text(), asTheTextBoxHoldsIt(text)) << text.toStdString();
    }
}
