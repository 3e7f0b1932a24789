// The font-file edition's download: the shared walk with glyphs from the font files beside the
// program, the count fixed at the start and every character read as the text is when reached.
#include "case_name.h"
#include "font_file_cells.h"
#include "glyph/font_file_glyph_source.h"
#include "protocol/download_walk.h"
#include "sign_fixture.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tavlo;
using namespace tavlo::test;

namespace {

// Rows print as their names, in the tests' names too.
using tavlo::test::PrintTo;

const QString kFolder = QStringLiteral(TAVLO_BIN_DIR);

QByteArray fullCellFrom(const QString& file, QChar ch) {
    return tavlo::test::fullCellFrom(kFolder, file, ch);
}
QByteArray halfCellFrom(char ch) {
    return tavlo::test::halfCellFrom(kFolder, ch);
}

class FileDownload : public SignFixture {
  protected:
    CommandOutcome send(const QString& folder = kFolder) {
        FontFileGlyphSource glyphs(folder, [this] { return style; });
        LiveText live([this] { return text; });
        CommandEnv e = env();
        DownloadHooks hooks;
        hooks.digitPairs = [] { return false; };
        std::size_t framesTaken = 0;
        hooks.progress = [&](int position, int count) {
            ++framesTaken;
            if (onProgress) onProgress(position, count);
        };
        const CommandOutcome outcome = runDownload(e, live, glyphs, hooks);
        // Progress moves on for each frame the line took: the sign reads every one of them.
        EXPECT_TRUE(framesArrive(framesTaken));
        return outcome;
    }
    QByteArray stored(int address, int size) const { return sign->model().glyphAt(address, size); }

    QString text = QStringLiteral("欢迎光临!");
    int style = 1;  // 黑体, as the window starts
    std::function<void(int, int)> onProgress;
};

}  // namespace

namespace {

struct StyleCase {
    const char* name;
    int style;
    const char* file;
};
class EachStyle : public FileDownload, public testing::WithParamInterface<StyleCase> {};

}  // namespace

TEST_P(EachStyle, WelcomeTextTakesTheStylesFile) {
    const StyleCase& c = GetParam();
    const QString file = QString::fromLatin1(c.file);
    style = c.style;
    EXPECT_EQ(send(), CommandOutcome::Completed);
    EXPECT_EQ(
        sign->model().cells(),
        (std::map<int, int>{{0x0100, 32}, {0x0120, 32}, {0x0140, 32}, {0x0160, 32}, {0x0180, 16}}));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(stored(0x0100 + 32 * i, 32), fullCellFrom(file, text[i])) << i;
    EXPECT_EQ(stored(0x0180, 16), halfCellFrom('!'));
    EXPECT_EQ(sink.texts(),
              QStringList{QStringLiteral("5个字符已下载完毕！\r\nCharacter-downloading is over.")});
}

INSTANTIATE_TEST_SUITE_P(FileDownload, EachStyle,
                         testing::Values(StyleCase{"Hei, HZK16s", 1, "HZK16s"},
                                         StyleCase{"Song, HZK16.GBK", 0, "HZK16.GBK"},
                                         StyleCase{"Traditional, FS16", 2, "FS16"}),
                         RowName());

TEST_F(FileDownload, QuestionMarksAndCharactersGbkLacksAreHalfCells) {
    text = QStringLiteral("?한");
    EXPECT_EQ(send(), CommandOutcome::Completed);
    EXPECT_EQ(sign->model().cells(), (std::map<int, int>{{0x0100, 16}, {0x0110, 16}}));
    EXPECT_EQ(stored(0x0100, 16), halfCellFrom('?'));
    EXPECT_EQ(stored(0x0110, 16), halfCellFrom('?'));
}

TEST_F(FileDownload, MissingFontFilesGiveDarkCellsAndTheDownloadCompletes) {
    QTemporaryDir empty;
    text = QStringLiteral("中A");
    EXPECT_EQ(send(empty.path()), CommandOutcome::Completed);
    EXPECT_EQ(stored(0x0100, 32), QByteArray(32, '\xFF'));
    EXPECT_EQ(stored(0x0120, 16), QByteArray(16, '\xFF'));
    EXPECT_EQ(sink.messages.size(), 1u);
}

TEST_F(FileDownload, EditsDuringTheDownloadChangeWhatIsStillToCome) {
    // Typing at the end does not lengthen the download; a character not yet sent is sent as
    // it is when reached; a style change takes effect from the next block A character.
    text = QStringLiteral("中中中A");
    onProgress = [this](int position, int) {
        if (position == 1) {
            text += QStringLiteral("BCD");
            text[2] = QChar(0x56FD);  // 国 replaces the third character
            style = 0;
        }
    };
    EXPECT_EQ(send(), CommandOutcome::Completed);
    EXPECT_EQ(sign->frames().size(), 4u);
    EXPECT_EQ(stored(0x0100, 32), fullCellFrom(QStringLiteral("HZK16s"), QChar(0x4E2D)));
    EXPECT_EQ(stored(0x0120, 32), fullCellFrom(QStringLiteral("HZK16.GBK"), QChar(0x4E2D)));
    EXPECT_EQ(stored(0x0140, 32), fullCellFrom(QStringLiteral("HZK16.GBK"), QChar(0x56FD)));
    EXPECT_EQ(stored(0x0160, 16), halfCellFrom('A'));
    EXPECT_EQ(sink.texts(),
              QStringList{QStringLiteral("4个字符已下载完毕！\r\nCharacter-downloading is over.")});
}

TEST_F(FileDownload, ATextThatShrinksStopsTheDownloadWithAMessage) {
    text = QStringLiteral("ABCDE");
    onProgress = [this](int position, int) {
        if (position == 2) text = QStringLiteral("AB");
    };
    EXPECT_EQ(send(), CommandOutcome::Failed);
    EXPECT_EQ(sign->frames().size(), 2u);
    EXPECT_FALSE(link->PortOpen());
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0].title, kWarningTitle);
    EXPECT_TRUE(sink.messages[0].text.contains(QStringLiteral("第 3 个字符")))
        << sink.messages[0].text.toStdString();
    EXPECT_TRUE(sink.messages[0].text.contains(QStringLiteral("at character 3")));
}
