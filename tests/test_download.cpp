#include "glyph/cell_encoding.h"
#include "glyph/code_page.h"
#include "glyph/font_substitutes.h"
#include "glyph/system_rasteriser.h"
#include "glyph/word_buffers.h"
#include "protocol/download_walk.h"
#include "protocol/serial_error.h"
#include "sign_fixture.h"

#include <gtest/gtest.h>

using namespace tavlo;
using namespace tavlo::test;

namespace {

struct SentCell {
    int address;
    int size;  // glyph bytes: 16 or 32
    QByteArray glyph;
};

template <std::size_t N>
QByteArray bytesOf(const std::array<std::uint8_t, N>& a) {
    return QByteArray(reinterpret_cast<const char*>(a.data()), static_cast<qsizetype>(N));
}

class Download : public SignFixture {
  protected:
    void SetUp() override {
        SignFixture::SetUp();
        installFontSubstitutes();
    }
    // A fresh sign, link and message record, for the next case of a table.
    void reset() {
        SignFixture::SetUp();
        sink.messages.clear();
        positions.clear();
        finishedAfterMessages = -1;
    }

    CommandOutcome send(const QString& text, bool pairs = false) {
        digitPairs = pairs;
        CopiedText copy([text] { return text; });
        CommandEnv e = env();
        DownloadHooks hooks;
        hooks.digitPairs = [this] { return digitPairs; };
        hooks.progress = [this](int position, int count) {
            positions.push_back(position);
            if (onProgress) onProgress(position, count);
        };
        hooks.finished = [this] { finishedAfterMessages = static_cast<int>(sink.messages.size()); };
        const CommandOutcome outcome = runDownload(e, copy, glyphs, hooks);
        // Progress moves on for each frame the line took: the sign reads every one of them.
        EXPECT_TRUE(framesArrive(positions.size()));
        return outcome;
    }

    std::vector<SentCell> cells() const {
        std::vector<SentCell> out;
        for (const DecodedFrame& f : sign->frames()) {
            EXPECT_EQ(f.command, command::kDownload);
            const int address =
                static_cast<std::uint8_t>(f.body[0]) * 256 + static_cast<std::uint8_t>(f.body[1]);
            out.push_back({address, static_cast<int>(f.body.size()) - 2, f.body.mid(2)});
        }
        return out;
    }

    // What loadword gives for a character with the controls as they are.
    QByteArray halfOf(QChar ch) {
        reference.loadword(ch.unicode());
        return bytesOf(reference.halfColumnGlyph());
    }
    QByteArray fullOf(QChar ch) {
        reference.loadword(ch.unicode());
        return bytesOf(reference.columnGlyph());
    }

    FixedTypography controls;
    SystemGlyphSource glyphs{controls};
    SystemRasteriser reference{controls};
    bool digitPairs = false;
    std::vector<int> positions;
    std::function<void(int, int)> onProgress;
    int finishedAfterMessages = -1;
};

QString doneMessage(int n) {
    return QStringLiteral("%1个字符已下载完毕！\r\nCharacter-downloading is over.").arg(n);
}

}  // namespace

TEST_F(Download, CellsAddressesAndPairs) {
    struct Expect {
        int address;
        int size;
    };
    struct Case {
        QString text;
        bool pairs;
        std::vector<Expect> cells;
    };
    const Case cases[] = {
        {QStringLiteral("A"), false, {{0x0100, 16}}},
        {QStringLiteral("中A"), false, {{0x0100, 32}, {0x0120, 16}}},
        {QStringLiteral("12"), false, {{0x0100, 16}, {0x0110, 16}}},
        {QStringLiteral("12"), true, {{0x0100, 32}}},
        {QStringLiteral("123"), true, {{0x0100, 32}, {0x0120, 32}}},
        {QStringLiteral("1A"), true, {{0x0100, 32}, {0x0120, 16}}},
        {QStringLiteral("A1"), true, {{0x0100, 16}, {0x0110, 32}}},
        {QStringLiteral("１23"), true, {{0x0100, 32}, {0x0120, 32}}},
        {QStringLiteral("A\r\nB"), false, {{0x0100, 16}, {0x0110, 16}, {0x0120, 16}, {0x0130, 16}}},
        {QStringLiteral("?"), false, {{0x0100, 32}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString() + (c.pairs ? " with digit pairs" : ""));
        reset();
        ASSERT_EQ(send(c.text, c.pairs), CommandOutcome::Completed);
        const std::vector<SentCell> got = cells();
        ASSERT_EQ(got.size(), c.cells.size());
        for (std::size_t k = 0; k < got.size(); ++k) {
            EXPECT_EQ(got[k].address, c.cells[k].address) << "cell " << k;
            EXPECT_EQ(got[k].size, c.cells[k].size) << "cell " << k;
        }
        EXPECT_EQ(sink.texts(), QStringList{doneMessage(static_cast<int>(c.text.size()))});
        ASSERT_FALSE(positions.empty());
        EXPECT_EQ(positions.back(), c.text.size());
        EXPECT_EQ(sign->rejects().size(), 0u);
    }
}

TEST_F(Download, DigitPairCellsCarryBothHalves) {
    const QByteArray dark(16, char(0xFF));
    ASSERT_EQ(send(QStringLiteral("123A"), true), CommandOutcome::Completed);
    const std::vector<SentCell> got = cells();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].glyph, halfOf(u'1') + halfOf(u'2'));
    EXPECT_EQ(got[1].glyph, halfOf(u'3') + dark);
    EXPECT_EQ(got[2].glyph, halfOf(u'A'));
    EXPECT_EQ(positions, (std::vector<int>{2, 3, 4}));
}

TEST_F(Download, TheSignStoresWhatLoadwordMakes) {
    const QString text = QStringLiteral("中文Ag?한\t");
    ASSERT_EQ(send(text), CommandOutcome::Completed);
    const std::vector<SentCell> got = cells();
    ASSERT_EQ(got.size(), static_cast<std::size_t>(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        const bool full = isDoubleByteOrQuestionMark(ansiCode(ch));
        const QByteArray expected = full ? fullOf(ch) : halfOf(ch);
        EXPECT_EQ(got[i].glyph, expected) << "character " << i;
        EXPECT_EQ(sign->model().glyphAt(got[i].address, got[i].size), expected)
            << "character " << i;
    }
}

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

TEST_F(Download, EditsDuringTheDownloadDoNotChangeWhatIsSent) {
    QString box = QStringLiteral("AB");
    CopiedText copy([&box] { return box; });
    DownloadHooks hooks;
    hooks.progress = [&](int, int) { box = QStringLiteral("XYZ"); };
    CommandEnv e = env();
    ASSERT_EQ(runDownload(e, copy, glyphs, hooks), CommandOutcome::Completed);
    ASSERT_TRUE(framesArrive(2));
    ASSERT_EQ(cells().size(), 2u);
    EXPECT_EQ(cells()[1].glyph, halfOf(u'B'));
}

TEST_F(Download, TooLongATextIsRefusedBeforeTheOpen) {
    struct Case {
        QString text;
        int fit;
    };
    const Case cases[] = {
        {QString(2041, QChar(u'中')), 2040},
        {QString(4081, QChar(u'A')), 4080},
        {QString(40000, QChar(u'A')), 4080},
        {QString(4000, QChar(u'A')) + QString(100, QChar(u'中')), 4000 + 40},
    };
    for (const Case& c : cases) {
        reset();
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
}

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
    LiveText live([&] { return text; });
    const int n = live.start();
    ASSERT_EQ(charactersThatFit(live, n, glyphs, false), n);
    int frames = 0;
    try {
        walkDownload(live, n, glyphs, {}, [&](const CommandPacket&, int) {
            if (++frames == 1) text[4079] = QChar(u'中');  // the last cell becomes a full one
        });
        FAIL() << "the walk wrote past the end of the store";
    } catch (const CommandError& e) {
        EXPECT_EQ(frames, 4079);
        EXPECT_TRUE(e.chinese().contains(QStringLiteral("已发送前 4079 个字符")))
            << e.chinese().toStdString();
        EXPECT_FALSE(e.english().contains(QStringLiteral("nothing was sent")));
    }
}

TEST_F(Download, BadTypographyIsRefusedBeforeTheOpen) {
    struct Case {
        QString FixedTypography::*field;
        const char* text;
        const char* named;
    };
    const Case cases[] = {
        {&FixedTypography::vOffset, "17", "上下偏移“17”"},
        {&FixedTypography::hOffset, "left", "左右偏移“left”"},
        {&FixedTypography::size, "12.5", "字体大小“12.5”"},
        {&FixedTypography::size, "0", "字体大小“0”"},
        {&FixedTypography::size, "-3", "字体大小“-3”"},
    };
    for (const Case& c : cases) {
        reset();
        controls = FixedTypography{};
        controls.*c.field = QString::fromUtf8(c.text);
        ASSERT_EQ(send(QStringLiteral("中A")), CommandOutcome::Failed) << c.text;
        EXPECT_EQ(sign->bytesReceived(), 0) << c.text;
        EXPECT_FALSE(link->PortOpen());
        ASSERT_EQ(sink.messages.size(), 1u);
        EXPECT_TRUE(sink.messages[0].text.contains(QString::fromUtf8(c.named)))
            << sink.messages[0].text.toStdString();
    }
}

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
    LiveText live([&] { return ++reads, box; }, [&] { return revision; });
    ASSERT_EQ(live.start(), 4);
    EXPECT_EQ(live.at(0), U'A');
    EXPECT_EQ(live.at(1), U'😀');
    EXPECT_EQ(live.at(3), U'中');
    EXPECT_EQ(reads, 1);

    box = QStringLiteral("A😀C中D");  // replaced and typed at the end
    ++revision;
    EXPECT_EQ(live.at(2), U'C');
    EXPECT_EQ(live.at(3), U'中');
    EXPECT_EQ(reads, 2);

    box = QStringLiteral("A");
    ++revision;
    EXPECT_THROW(live.at(1), CommandError);

    CopiedText copy([] { return QStringLiteral("𠮷\r\n"); });
    EXPECT_EQ(copy.start(), 3);
    EXPECT_EQ(copy.at(0), U'𠮷');
}
