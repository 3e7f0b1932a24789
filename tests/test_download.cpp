/*
 * Runs downloads from a text to the bytes a sign receives and checks both ends, the frames and the
 * messages shown to the user. The characters come from a CopiedText or a LiveText,
 * SystemGlyphSource draws them with the typography in controls, and the walk gives them
 * consecutive addresses in the sign's store. Progress callbacks let a test change the text or the
 * typography in mid-download, which is how the difference between copied and live input is shown.
 * Font substitutes have to be installed before anything is drawn, because the expected dots belong
 * to those fonts.
 */
#include "case_name.h"
#include "glyph/cell_encoding.h"
#include "glyph/code_page.h"
#include "glyph/font_substitutes.h"
#include "glyph/system_rasteriser.h"
#include "protocol/download_walk.h"
#include "protocol/serial_error.h"
#include "sign_fixture.h"

#include <gtest/gtest.h>

#include <map>

using namespace tavlo;
using namespace tavlo::test;

namespace {

// Rows print as their names, in the tests' names too.
using tavlo::test::PrintTo;

// One download frame taken apart, with the two address bytes separated from the glyph.
struct SentCell {
    int address;
    int size;  // glyph bytes: 16 or 32
    QByteArray glyph;
};

// The cells of the window's start-up typography (黑体 at 12, offsets 0), in the bytes the sign
// stores, recorded once from the installed fonts when these tests were written: the font
// substitutes draw 黑体 with WenQuanYi Zen Hei Sharp and its half-width characters with WenQuanYi
// Zen Hei Mono (fonts-wqy-zenhei 0.9.45). Drawn without smoothing into whole dots, so they are
// compared exactly; a font update that moves a dot fails here and is recorded again.
QByteArray goldenCell(char16_t ch) {
    // A half cell is 32 hex digits (16 bytes) and a full cell 64 (32 bytes); a set bit is a dark
    // dot. The question mark is recorded as a full cell although its shape lies within the first
    // 16 bytes, and the rest is dark.
    static const std::map<char16_t, const char*> cells = {
        {u'1', "ffffefffdfff9fff8007ffffffffffff"},
        {u'2', "ffffdfe7bfc7bf97be7780f7e7f7ffff"},
        {u'3', "ffffbfefbde7b1f7a5f78c4f9e1fffff"},
        {u'A', "fff7ff07f07f8f7f877ff07fff07fff7"},
        {u'B', "ffff80078007bdf7bdf798e7c60fffff"},
        {u'g', "fffff80ff3eef7e6f3e6f9ccf001ffff"},
        {u'\t', "ffffffffffffffffffffffffffffffff"},
        {u'中', "fffffffff00ff7dff7dff7dff7df0000f7dff7dff7dff7dff00fffffffffffff"},
        {u'文', "effeeffeeffde3fdecfbef776faf8fdfefafef77ecfbe3fdeffdeffeeffeffff"},
        {u'?', "ffffe7ffdfffbfffbc67dbffe7ffffffffffffffffffffffffffffffffffffff"},
        {u'한', "fffff7fff63fd690d5ded5ded5ded4def61ef7fefffefffec006fefefefffeff"},
    };
    const auto found = cells.find(ch);
    // A fatal assertion needs a void function, so a missing entry is reported with ADD_FAILURE and
    // an empty array goes back to the caller.
    if (found == cells.end()) {
        ADD_FAILURE() << "no recorded cell for U+" << std::hex << int(ch);
        return {};
    }
    return QByteArray::fromHex(found->second);
}

class Download : public SignFixture {
  protected:
    void SetUp() override {
        SignFixture::SetUp();
        installFontSubstitutes();
    }

    // Runs one whole download over a copy of the text and leaves its traces in positions,
    // finishedAfterMessages and the sink. positions is not emptied here, so a second call within
    // one test would add to the entries of the first.
    CommandOutcome send(const QString& text, bool pairs = false) {
        digitPairs = pairs;
        CopiedText copy([text] { return text; });
        CommandEnv e = env();
        DownloadHooks hooks;
        hooks.digitPairs = [this] { return digitPairs; };
        // The position is recorded before onProgress runs, so a test's callback can change
        // controls and the next character is drawn with the change.
        hooks.progress = [this](int position, int count) {
            positions.push_back(position);
            if (onProgress) onProgress(position, count);
        };
        // Stores how many messages had been shown when the hook ran: 1 means it came after the
        // completion message.
        hooks.finished = [this] { finishedAfterMessages = static_cast<int>(sink.messages.size()); };
        const CommandOutcome outcome = runDownload(e, copy, glyphs, hooks);
        // Progress moves on for each frame the line took: the sign reads every one of them.
        EXPECT_TRUE(framesArrive(positions.size()));
        return outcome;
    }

    // Takes the frames the sign decoded apart, in order of arrival, and fails the test if one of
    // them is not a download command.
    std::vector<SentCell> cells() const {
        std::vector<SentCell> out;
        for (const DecodedFrame& f : sign->frames()) {
            EXPECT_EQ(f.command, command::kDownload);
            // The address is sent high byte first. The casts keep bytes from 0x80 up positive
            // where char is signed: 01 80 must give 0x0180, not 256 - 128.
            const int address =
                static_cast<std::uint8_t>(f.body[0]) * 256 + static_cast<std::uint8_t>(f.body[1]);
            out.push_back({address, static_cast<int>(f.body.size()) - 2, f.body.mid(2)});
        }
        return out;
    }

    // Must stay declared before glyphs, which is constructed from it and reads its fields again
    // while a download runs.
    FixedTypography controls;
    SystemGlyphSource glyphs{controls};
    bool digitPairs = false;
    std::vector<int> positions;
    std::function<void(int, int)> onProgress;
    // Stays -1 when the finished hook never ran, as after a failed download.
    int finishedAfterMessages = -1;
};

// Spelled out here instead of calling downloadDoneMessage, so that a change of the program's
// wording fails the tests.
QString doneMessage(int n) {
    return QStringLiteral("%1个字符已下载完毕！\r\nCharacter-downloading is over.").arg(n);
}

}  // namespace

namespace {

struct CellAt {
    int address;
    int size;
};
// One row of the table: the text, whether digits are paired, and the cells expected in sending
// order.
struct CellsCase {
    const char* name;
    QString text;
    bool pairs;
    std::vector<CellAt> cells;
};
// Download already brings in the test base class, so the parameter comes from WithParamInterface;
// TestWithParam would add that base a second time.
class DownloadCells : public Download, public testing::WithParamInterface<CellsCase> {};

}  // namespace

TEST_P(DownloadCells, AddressesAndSizes) {
    const CellsCase& c = GetParam();
    ASSERT_EQ(send(c.text, c.pairs), CommandOutcome::Completed);
    const std::vector<SentCell> got = cells();
    // Has to be fatal, since the loop below indexes both lists with the same k.
    ASSERT_EQ(got.size(), c.cells.size());
    for (std::size_t k = 0; k < got.size(); ++k) {
        EXPECT_EQ(got[k].address, c.cells[k].address) << "cell " << k;
        EXPECT_EQ(got[k].size, c.cells[k].size) << "cell " << k;
    }
    // The message counts characters, not cells: "123" with pairing takes two cells and is reported
    // as 3.
    EXPECT_EQ(sink.texts(), QStringList{doneMessage(static_cast<int>(c.text.size()))});
    ASSERT_FALSE(positions.empty());
    EXPECT_EQ(positions.back(), c.text.size());
    EXPECT_EQ(sign->rejects().size(), 0u);
}

// Addresses start at 0x0100 and move on by the size of the cell before, 0x20 for a full one and
// 0x10 for a half. With pairing on, two neighbouring ASCII digits share a full cell and a digit
// left over still takes a full one, so "A1" puts A at 0x0100 and 1 at 0x0110 with 32 bytes. A
// full-width digit does not pair with the ASCII digit after it, and the two characters of a line
// break take a half cell each.
INSTANTIATE_TEST_SUITE_P(
    Texts, DownloadCells,
    testing::Values(
        CellsCase{"a letter", QStringLiteral("A"), false, {{0x0100, 16}}},
        CellsCase{"an ideograph then a letter",
                  QStringLiteral("中A"),
                  false,
                  {{0x0100, 32}, {0x0120, 16}}},
        CellsCase{"two digits", QStringLiteral("12"), false, {{0x0100, 16}, {0x0110, 16}}},
        CellsCase{"two digits paired", QStringLiteral("12"), true, {{0x0100, 32}}},
        CellsCase{"three digits paired", QStringLiteral("123"), true, {{0x0100, 32}, {0x0120, 32}}},
        CellsCase{"a digit then a letter, paired",
                  QStringLiteral("1A"),
                  true,
                  {{0x0100, 32}, {0x0120, 16}}},
        CellsCase{"a letter then a digit, paired",
                  QStringLiteral("A1"),
                  true,
                  {{0x0100, 16}, {0x0110, 32}}},
        CellsCase{"a full-width digit then two digits, paired",
                  QStringLiteral("１23"),
                  true,
                  {{0x0100, 32}, {0x0120, 32}}},
        CellsCase{"a line break",
                  QStringLiteral("A\r\nB"),
                  false,
                  {{0x0100, 16}, {0x0110, 16}, {0x0120, 16}, {0x0130, 16}}},
        CellsCase{"a question mark", QStringLiteral("?"), false, {{0x0100, 32}}}),
    RowName());

// "12" shares a cell, "3" has no partner and gets a dark second half, and "A" is an ordinary half
// cell. Progress reports characters used so far, so the first frame already gives 2.
TEST_F(Download, DigitPairCellsCarryBothHalves) {
    const QByteArray dark(16, char(0xFF));
    ASSERT_EQ(send(QStringLiteral("123A"), true), CommandOutcome::Completed);
    const std::vector<SentCell> got = cells();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].glyph, goldenCell(u'1') + goldenCell(u'2'));
    EXPECT_EQ(got[1].glyph, goldenCell(u'3') + dark);
    EXPECT_EQ(got[2].glyph, goldenCell(u'A'));
    EXPECT_EQ(positions, (std::vector<int>{2, 3, 4}));
}

// Checks the glyphs twice, as sent in the frames and as read back from the sign's model at the
// same address. 한 is expected as a full cell with a shape of its own, different from the recorded
// question mark.
TEST_F(Download, TheSignStoresTheRecordedGlyphs) {
    const QString text = QStringLiteral("中文Ag?한\t");
    ASSERT_EQ(send(text), CommandOutcome::Completed);
    const std::vector<SentCell> got = cells();
    ASSERT_EQ(got.size(), static_cast<std::size_t>(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        const bool full = isDoubleByteOrQuestionMark(ansiCode(ch));
        const QByteArray expected = goldenCell(ch.unicode());
        EXPECT_EQ(got[i].size, full ? 32 : 16) << "character " << i;
        EXPECT_EQ(got[i].glyph, expected) << "character " << i;
        EXPECT_EQ(sign->model().glyphAt(got[i].address, got[i].size), expected)
            << "character " << i;
    }
}

// Pins the raw bytes from header to checksum. The second cell's address is 0x0110 because the
// blank before it took 16 bytes.
TEST_F(Download, AllDarkCellsAreExactFrames) {
    // A blank and an ideographic space draw nothing: an all-dark half cell, then a full one.
    ASSERT_EQ(send(QStringLiteral(" 　")), CommandOutcome::Completed);
    ASSERT_EQ(sign->frames().size(), 2u);
    EXPECT_EQ(sign->frames()[0].raw, QByteArray::fromHex("cc00018915"
                                                         "0100") +
                                         QByteArray(16, char(0xFF)) +
                                         QByteArray::fromHex("000050"));
    EXPECT_EQ(sign->frames()[1].raw, QByteArray::fromHex("cc00018925"
                                                         "0110") +
                                         QByteArray(32, char(0xFF)) +
                                         QByteArray::fromHex("000070"));
}

// An empty text counts as a completed download: nothing reaches the sign, yet the user gets the
// message with a count of 0, the finished hook runs and the port ends up closed.
TEST_F(Download, EmptyTextOpensClosesAndReportsNothingSent) {
    ASSERT_EQ(send(QString()), CommandOutcome::Completed);
    EXPECT_EQ(sign->frames().size(), 0u);
    EXPECT_EQ(sign->bytesReceived(), 0);
    EXPECT_EQ(sink.texts(), QStringList{doneMessage(0)});
    EXPECT_EQ(sink.messages[0].title, kAppTitle);
    EXPECT_EQ(finishedAfterMessages, 1);
    EXPECT_FALSE(link->PortOpen());
}

TEST_F(Download, ProgressCaptionAndCompletionTexts) {
    EXPECT_EQ(
        downloadProgressCaption(2),
        QStringLiteral(
            "字符下载中，请稍候......已下载:2\r\nCharacters are being downloaded,Please wait..."));
    EXPECT_EQ(downloadDoneMessage(4),
              QStringLiteral("4个字符已下载完毕！\r\nCharacter-downloading is over."));
    ASSERT_EQ(send(QStringLiteral("AB")), CommandOutcome::Completed);
    EXPECT_EQ(positions, (std::vector<int>{1, 2}));
    EXPECT_EQ(finishedAfterMessages, 1);  // after the user closed the completion message
}

// CopiedText keeps the text as it was at the start, so B is still sent after the first progress
// call has replaced the box with XYZ. The test builds its own hooks instead of using send, and
// therefore waits for the two frames itself.
TEST_F(Download, EditsDuringTheDownloadDoNotChangeWhatIsSent) {
    QString box = QStringLiteral("AB");
    CopiedText copy([&box] { return box; });
    DownloadHooks hooks;
    hooks.progress = [&](int, int) { box = QStringLiteral("XYZ"); };
    CommandEnv e = env();
    ASSERT_EQ(runDownload(e, copy, glyphs, hooks), CommandOutcome::Completed);
    ASSERT_TRUE(framesArrive(2));
    ASSERT_EQ(cells().size(), 2u);
    EXPECT_EQ(cells()[1].glyph, goldenCell(u'B'));
}

namespace {

struct TooLongCase {
    const char* name;
    QString text;
    // Characters from the start of the text that the store can hold, which the message must name.
    int fit;
};
class TooLongText : public Download, public testing::WithParamInterface<TooLongCase> {};

}  // namespace

// The length is checked before the port is opened, so a refusal leaves the sign untouched. The
// message gives the length and the number that fits, and names no single character position, since
// the text as a whole is at fault.
TEST_P(TooLongText, IsRefusedBeforeTheOpen) {
    const TooLongCase& c = GetParam();
    ASSERT_EQ(send(c.text), CommandOutcome::Failed);
    EXPECT_EQ(sign->bytesReceived(), 0);
    EXPECT_FALSE(link->PortOpen());
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0].title, kWarningTitle);
    const QString m = sink.messages[0].text;
    EXPECT_TRUE(m.contains(QStringLiteral("文本有 %1 个字符").arg(c.text.size())))
        << m.toStdString();
    EXPECT_TRUE(m.contains(QStringLiteral("前 %1 个字符").arg(c.fit))) << m.toStdString();
    EXPECT_TRUE(m.contains(QStringLiteral("the text has %1 characters").arg(c.text.size())))
        << m.toStdString();
    EXPECT_FALSE(m.contains(QStringLiteral("第 "))) << m.toStdString();
}

// The store runs from 0x0100 to 0xFFFF, 65280 bytes: 2040 full cells or 4080 half cells. In the
// mixed row 4000 letters use 64000 bytes, and the 1280 left hold 40 ideographs.
INSTANTIATE_TEST_SUITE_P(
    Download, TooLongText,
    testing::Values(TooLongCase{"one ideograph too many", QString(2041, QChar(u'中')), 2040},
                    TooLongCase{"one letter too many", QString(4081, QChar(u'A')), 4080},
                    TooLongCase{"ten times the store", QString(40000, QChar(u'A')), 4080},
                    TooLongCase{"letters then ideographs",
                                QString(4000, QChar(u'A')) + QString(100, QChar(u'中')),
                                4000 + 40}),
    RowName());

// The result counts characters, so pairing matters: 4080 digits fill 2040 full cells, and digit
// 4081 would need one more. With 4079 letters 16 bytes remain, too few for an ideograph.
TEST(DownloadFit, CellsUpToTheEndOfTheStore) {
    installFontSubstitutes();
    FixedTypography controls;
    SystemGlyphSource glyphs(controls);
    struct Case {
        QString text;
        bool pairs;
        int fit;
    };
    const Case cases[] = {
        {QString(2040, QChar(u'中')), false, 2040},  // the last full cell at 0xFFE0 ends the store
        {QString(4080, QChar(u'A')), false, 4080},
        {QString(4080, QChar(u'1')), true, 4080},  // digit pairs: two digits a full cell
        {QString(4081, QChar(u'1')), true, 4080},
        {QString(4079, QChar(u'1')) + QStringLiteral("A"), true,
         4079},  // the lone last digit takes a full cell
        {QString(4079, QChar(u'A')) + QStringLiteral("中"), false, 4079},
        {QString(), false, 0},
    };
    for (const Case& c : cases) {
        CopiedText copy([&] { return c.text; });
        const int n = copy.start();
        EXPECT_EQ(charactersThatFit(copy, n, glyphs, c.pairs), c.fit) << c.text.size();
    }
}

// A text read as it goes (the font-file edition) can outgrow the store after the check: the walk
// stops at the cell that no longer fits and says that what came before it was sent.
TEST(DownloadFit, ATextThatOutgrowsTheStoreDuringTheWalkStopsThere) {
    installFontSubstitutes();
    FixedTypography controls;
    SystemGlyphSource glyphs(controls);
    QString text(4080, QChar(u'A'));  // exactly fills the store with half cells
    // No revision callback is given here, and the walk still has to notice the change made below.
    LiveText live([&] { return text; });
    const int n = live.start();
    ASSERT_EQ(charactersThatFit(live, n, glyphs, false), n);
    int frames = 0;
    try {
        // The callback stands in for the serial line and just counts frames. The last character
        // was checked as a half cell at 0xFFF0, where 16 bytes remain; as an ideograph it needs
        // 32, so the walk throws after 4079 frames.
        walkDownload(live, n, glyphs, {}, [&](const CommandPacket&, int) {
            if (++frames == 1) text[4079] = QChar(u'中');  // the last cell becomes a full one
        });
        FAIL() << "the walk wrote past the end of the store";
    } catch (const CommandError& e) {
        EXPECT_EQ(frames, 4079);
        EXPECT_TRUE(e.chinese().contains(QStringLiteral("已发送前 4079 个字符")))
            << e.chinese().toStdString();
        // Frames have already gone out by then, so the wording of a refusal made before sending
        // would be untrue.
        EXPECT_FALSE(e.english().contains(QStringLiteral("nothing was sent")));
    }
}

namespace {

// The pointer to member lets one test body spoil whichever typography field the row names; named
// is the part of the message that must quote the field and its bad value.
struct BadTypographyCase {
    const char* name;
    QString FixedTypography::*field;
    const char* text;
    const char* named;
};
class BadTypography : public Download, public testing::WithParamInterface<BadTypographyCase> {};

}  // namespace

// The typography is checked before the port is opened, so a bad field sends nothing at all, not
// even the cells ahead of an error.
TEST_P(BadTypography, IsRefusedBeforeTheOpen) {
    const BadTypographyCase& c = GetParam();
    controls.*c.field = QString::fromUtf8(c.text);
    ASSERT_EQ(send(QStringLiteral("中A")), CommandOutcome::Failed);
    EXPECT_EQ(sign->bytesReceived(), 0);
    EXPECT_FALSE(link->PortOpen());
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_TRUE(sink.messages[0].text.contains(QString::fromUtf8(c.named)))
        << sink.messages[0].text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Download, BadTypography,
    testing::Values(
        BadTypographyCase{"vertical offset past its range", &FixedTypography::vOffset, "17",
                          "上下偏移“17”"},
        BadTypographyCase{"horizontal offset not a number", &FixedTypography::hOffset, "left",
                          "左右偏移“left”"},
        BadTypographyCase{"size not whole", &FixedTypography::size, "12.5", "字体大小“12.5”"},
        BadTypographyCase{"size zero", &FixedTypography::size, "0", "字体大小“0”"},
        BadTypographyCase{"size negative", &FixedTypography::size, "-3", "字体大小“-3”"}),
    RowName());

// The offset goes bad once A has been sent. It is read again for B, so the download fails there
// with one frame on the sign, the message names character 2, the port is closed and the finished
// hook does not run.
TEST_F(Download, AnOffsetSpoiltDuringTheDownloadStopsItThere) {
    onProgress = [this](int position, int) {
        if (position == 1) controls.hOffset = QStringLiteral("99");
    };
    ASSERT_EQ(send(QStringLiteral("ABC")), CommandOutcome::Failed);
    EXPECT_EQ(sign->frames().size(), 1u);
    ASSERT_EQ(sink.messages.size(), 1u);
    const QString m = sink.messages[0].text;
    EXPECT_TRUE(m.contains(QStringLiteral("第 2 个字符"))) << m.toStdString();
    EXPECT_TRUE(m.contains(QStringLiteral("at character 2"))) << m.toStdString();
    EXPECT_TRUE(m.contains(QStringLiteral("“99”"))) << m.toStdString();
    EXPECT_EQ(finishedAfterMessages, -1);
    EXPECT_FALSE(link->PortOpen());
}

// The font-file edition's text: the count is fixed at the start, each character is the text box's
// as it is when reached (a character outside the BMP one of them), and the box is read again only
// after it changed, not once per character.
TEST(DownloadText, LiveTextReadsTheBoxAgainOnlyAfterItChanged) {
    QString box = QStringLiteral("A😀B中");
    std::uint64_t revision = 0;
    int reads = 0;
    // The first callback counts its calls and returns the box; the second returns a number that
    // the test raises after an edit, to tell LiveText that its last reading is out of date.
    LiveText live([&] { return ++reads, box; }, [&] { return revision; });
    // The box holds five UTF-16 units but four characters, because the emoji is a surrogate pair.
    ASSERT_EQ(live.start(), 4);
    EXPECT_EQ(live.at(0), U'A');
    EXPECT_EQ(live.at(1), U'😀');
    EXPECT_EQ(live.at(3), U'中');
    EXPECT_EQ(reads, 1);

    box = QStringLiteral("A😀C中D");  // replaced and typed at the end
    ++revision;
    // This call reads the box again; the next finds the revision unchanged and uses the same
    // reading, which makes two reads in all.
    EXPECT_EQ(live.at(2), U'C');
    EXPECT_EQ(live.at(3), U'中');
    EXPECT_EQ(reads, 2);

    box = QStringLiteral("A");
    ++revision;
    // A position past the end of the shortened text throws instead of returning the character read
    // earlier.
    EXPECT_THROW(live.at(1), CommandError);

    CopiedText copy([] { return QStringLiteral("𠮷\r\n"); });
    // The ideograph outside the BMP is one character, and the carriage return and line feed count
    // separately.
    EXPECT_EQ(copy.start(), 3);
    EXPECT_EQ(copy.at(0), U'𠮷');
}
