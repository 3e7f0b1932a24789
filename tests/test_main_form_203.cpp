// The Tavlo203 window on real widgets, with the font files the build writes beside the programs:
// start-up, the download end to end against the virtual sign, edits during a download, and a
// window that shows nothing of the text but the text.
#include "case_name.h"
#include "dot_preview.h"
#include "font_file_cells.h"
#include "glyph/font_file_glyph_source.h"
#include "glyph/font_substitutes.h"
#include "main_form_203.h"
#include "message_panel.h"
#include "message_view.h"
#include "message_view_check.h"
#include "protocol/download_walk.h"
#include "scripted_device_list.h"
#include "scripted_dialogs.h"
#include "sign_fixture.h"
#include "twips.h"
#include "window_fixture.h"
#include "window_seams.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

using namespace tavlo;
using namespace tavlo::test;

namespace {

// Rows print as their names, in the tests' names too.
using tavlo::test::PrintTo;

const QString kBinFolder = QStringLiteral(TAVLO_BIN_DIR);
const QString kDone5 = QStringLiteral("5个字符已下载完毕！\r\nCharacter-downloading is over.");
const QString kHzk16Gbk = QStringLiteral("HZK16.GBK");
const QString kHzk16s = QStringLiteral("HZK16s");
const QString kFs16 = QStringLiteral("FS16");

class Window203 : public WindowFixture {
  protected:
    void SetUp() override {
        installFontSubstitutes();
        startSign();
        makeForm(kBinFolder);
    }
    // The window with its program folder, where it looks for the font files.
    void makeForm(const QString& programFolder) {
        form.reset();
        form = std::make_unique<MainForm203>(seams(programFolder));
        form->show();
    }

    // Text as the input method commits it, over the selection or at the cursor.
    void commit(const QString& text) {
        QInputMethodEvent event;
        event.setCommitString(text);
        QCoreApplication::sendEvent(form->Text1(), &event);
    }
    void typeAtEnd(const QString& text) {
        form->Text1()->moveCursor(QTextCursor::End);
        commit(text);
    }
    // Selects the character at 0-based `index` and types `replacement` over it.
    void replaceCharacter(int index, const QString& replacement) {
        QTextCursor cursor = form->Text1()->textCursor();
        cursor.setPosition(index);
        cursor.setPosition(index + 1, QTextCursor::KeepAnchor);
        form->Text1()->setTextCursor(cursor);
        commit(replacement);
    }
    // Runs `edit` once, right after the first frame was written: the progress bar moves before
    // the download waits, so the edit lands before the second character is read.
    void afterFirstFrame(std::function<void()> edit) {
        QObject::connect(form->waiting_bar(), &QProgressBar::valueChanged, form.get(),
                         [edit = std::move(edit)](int sent) {
                             if (sent == 1) edit();
                         });
    }
    void sendAndSettle() { ASSERT_TRUE(sendAndWait(*form)); }
    QByteArray stored(int address, int size) const { return sign->model().glyphAt(address, size); }
    QByteArray fullCell(const QString& file, QChar ch) const {
        return fullCellFrom(kBinFolder, file, ch);
    }
    QByteArray halfCell(char ch) const { return halfCellFrom(kBinFolder, ch); }

    std::unique_ptr<MainForm203> form;
};

const std::map<int, int> kWelcomeCells{
    {0x0100, 32}, {0x0120, 32}, {0x0140, 32}, {0x0160, 32}, {0x0180, 16}};

TEST_F(Window203, StartsAsTheUserFirstSeesIt) {
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Tavlo V2.03"));
    EXPECT_FALSE(form->windowIcon().isNull());
    // The window's own layout, and under it the whole-message panel.
    const QSize designed = twipsSize(*form, 10200, 6525);
    EXPECT_EQ(form->width(), designed.width());
    EXPECT_GE(form->messagePanel()->geometry().top(), designed.height());
    EXPECT_LE(form->messagePanel()->geometry().bottom(), form->height());
    EXPECT_EQ(form->com_port()->currentText(), QStringLiteral("COM1"));
    EXPECT_EQ(form->link().CommPort(), 1);
    EXPECT_EQ(form->display_speed()->currentText(), QStringLiteral(" 10"));
    EXPECT_TRUE(form->clockShownBox()->isChecked());
    EXPECT_FALSE(form->digitPairsBox()->isChecked());
    EXPECT_EQ(form->Text1_text(), QStringLiteral("欢迎光临!"));
    EXPECT_FALSE(form->system_time()->text().isEmpty());
    EXPECT_FALSE(form->system_time()->text().contains(QStringLiteral("星期")));

    QComboBox* styles = form->display_font();
    EXPECT_FALSE(styles->isEditable());
    QStringList entries;
    for (int i = 0; i < styles->count(); ++i) entries << styles->itemText(i);
    EXPECT_EQ(entries, (QStringList{QStringLiteral("宋体"), QStringLiteral("黑体"),
                                    QStringLiteral("繁体")}));
    EXPECT_EQ(styles->currentText(), QStringLiteral("黑体"));

    EXPECT_EQ(form->Label1()->text(),
              QStringLiteral("操作步骤：自动读取端口号 -> 发送 -> 显示设置 -> 校对时间    "
                             "详细说明请点击\"USB驱动安装说明\""));
    EXPECT_TRUE(form->Label1()->text().contains(
        QLatin1Char('"') + form->driverInstructionsButton()->text() + QLatin1Char('"')));
    EXPECT_EQ(form->Label3()->text(), QStringLiteral("字体(Font):"));
    EXPECT_EQ(form->Label7()->text(), QStringLiteral("文字内容Content:"));
    EXPECT_TRUE(form->Label7()->font().bold());
    EXPECT_EQ(form->Label7()->font().pointSizeF(), 12.0);
    EXPECT_EQ(form->Frame1()->title(), QStringLiteral("基本参数Parameter"));

    // The steps line stands on its own grey; the text caption is drawn in dark red.
    const QImage steps = form->Label1()->grab().toImage();
    EXPECT_EQ(steps.pixelColor(steps.width() - 2, 0), QColor(0xE0, 0xE0, 0xE0));
    const QImage caption = form->Label7()->grab().toImage();
    bool darkRed = false;
    for (int y = 0; y < caption.height() && !darkRed; ++y) {
        for (int x = 0; x < caption.width() && !darkRed; ++x)
            darkRed = caption.pixelColor(x, y) == QColor(0xC0, 0x00, 0x00);
    }
    EXPECT_TRUE(darkRed);

    // Neither a preview nor typography controls.
    EXPECT_TRUE(form->findChildren<DotPreview*>().isEmpty());
}

struct StyleCase {
    const char* name;
    int styleIndex;  // -1: as start-up left it
    const QString& file;
};
class Window203Style : public Window203, public testing::WithParamInterface<StyleCase> {};

TEST_P(Window203Style, SendTakesTheChosenStylesFile) {
    const StyleCase& c = GetParam();
    const QString welcome = MainForm203::kWelcomeText;
    if (c.styleIndex >= 0) form->display_font()->setCurrentIndex(c.styleIndex);
    QStringList progress;
    QObject::connect(sign.get(), &PtySign::frameApplied, form.get(),
                     [&] { progress << form->waiting()->text(); });
    sendAndSettle();

    ASSERT_EQ(sign->frames().size(), 5u);
    EXPECT_EQ(sign->model().cells(), kWelcomeCells);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(stored(0x0100 + 32 * i, 32), fullCell(c.file, welcome.at(i))) << i;
    EXPECT_EQ(stored(0x0180, 16), halfCell('!'));
    EXPECT_EQ(sink.texts(), QStringList{kDone5});
    ASSERT_FALSE(progress.isEmpty());
    EXPECT_TRUE(progress.last().startsWith(QStringLiteral("字符下载中，请稍候......已下载:")));
    EXPECT_TRUE(form->waiting()->text().isEmpty());
    EXPECT_FALSE(form->link().PortOpen());
}

INSTANTIATE_TEST_SUITE_P(EachStyle, Window203Style,
                         testing::Values(StyleCase{"as it starts, HZK16s", -1, kHzk16s},
                                         StyleCase{"Song, HZK16.GBK", 0, kHzk16Gbk},
                                         StyleCase{"Traditional, FS16", 2, kFs16}),
                         RowName());

// The styles are different files: the rows above tell them apart.
TEST_F(Window203, TheStylesFilesDiffer) {
    const QString welcome = MainForm203::kWelcomeText;
    EXPECT_NE(fullCell(kHzk16s, welcome.at(0)), fullCell(kHzk16Gbk, welcome.at(0)));
    EXPECT_NE(fullCell(kHzk16s, welcome.at(0)), fullCell(kFs16, welcome.at(0)));
}

TEST_F(Window203, TypingDuringADownloadChangesOnlyWhatIsStillToCome) {
    afterFirstFrame([this] {
        typeAtEnd(QStringLiteral("ABC"));
        replaceCharacter(2, QStringLiteral("国"));  // 光, not yet sent
        replaceCharacter(0, QStringLiteral("中"));  // 欢, already sent
    });
    sendAndSettle();

    EXPECT_EQ(form->Text1_text(), QStringLiteral("中迎国临!ABC"));
    EXPECT_EQ(sign->frames().size(), 5u);
    EXPECT_EQ(sign->model().cells(), kWelcomeCells);
    EXPECT_EQ(stored(0x0100, 32), fullCell(kHzk16s, QChar(0x6B22)));  // 欢 as it was sent
    EXPECT_EQ(stored(0x0120, 32), fullCell(kHzk16s, QChar(0x8FCE)));  // 迎
    EXPECT_EQ(stored(0x0140, 32), fullCell(kHzk16s, QChar(0x56FD)));  // 国 in place of 光
    EXPECT_EQ(stored(0x0160, 32), fullCell(kHzk16s, QChar(0x4E34)));  // 临
    EXPECT_EQ(stored(0x0180, 16), halfCell('!'));
    EXPECT_EQ(sink.texts(), QStringList{kDone5});
}

// The text shortened under a running download: it stops at the first character that is gone,
// and the progress label says so.
TEST_F(Window203, AFailedDownloadLeavesTheLabelSayingWhereItStopped) {
    afterFirstFrame([this] { form->setText1(QStringLiteral("欢")); });
    sendAndSettle();

    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sign->frames().size(), 1u);
    EXPECT_EQ(form->waiting()->text(), downloadStoppedCaption(2, 1));
    EXPECT_FALSE(form->waiting()->text().contains(QStringLiteral("请稍候")));
}

TEST_F(Window203, StyleChosenDuringADownloadTakesEffectFromTheNextCharacter) {
    afterFirstFrame([this] { form->display_font()->setCurrentIndex(0); });
    sendAndSettle();

    const QString welcome = MainForm203::kWelcomeText;
    ASSERT_EQ(sign->model().cells(), kWelcomeCells);
    EXPECT_EQ(stored(0x0100, 32), fullCell(kHzk16s, welcome.at(0)));
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(stored(0x0100 + 32 * i, 32), fullCell(kHzk16Gbk, welcome.at(i))) << i;
    EXPECT_EQ(stored(0x0180, 16), halfCell('!'));
    EXPECT_EQ(sink.texts(), QStringList{kDone5});
}

TEST_F(Window203, FontFilesAreReadFromTheProgramsFolder) {
    // A folder that holds only the single-byte font: the full cells stay dark, the download
    // completes.
    QTemporaryDir folder;
    ASSERT_TRUE(QFile::copy(kBinFolder + QStringLiteral("/asc16"), folder.filePath("asc16")));
    makeForm(folder.path());
    sendAndSettle();

    ASSERT_EQ(sign->model().cells(), kWelcomeCells);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(stored(0x0100 + 32 * i, 32), QByteArray(32, '\xFF')) << i;
    EXPECT_EQ(stored(0x0180, 16), halfCell('!'));
    EXPECT_NE(halfCell('!'), QByteArray(16, '\xFF'));
    EXPECT_EQ(sink.texts(), QStringList{kDone5});
}

// Before a download the window names the font files the text needs that are missing or empty,
// and the characters that will not show as typed, in one question: cancel sends nothing, go on
// sends their cells dark. A file that is no regular file is a read failure: nothing is sent.
TEST_F(Window203, FontFileTroubleIsToldBeforeTheDownload) {
    struct Case {
        const char* what;
        std::function<void(const QString& folder)> spoil;
        const char* told;  // in the question, or in the warning when `refused`
        bool refused;
    };
    const auto hei = [](const QString& folder) { return QDir(folder).filePath(kHzk16s); };
    const Case cases[] = {
        {"missing", [&](const QString& f) { QFile::remove(hei(f)); }, "HZK16s（缺失）", false},
        {"empty", [&](const QString& f) { QFile(hei(f)).resize(0); }, "HZK16s（为空）", false},
        {"FIFO",
         [&](const QString& f) {
             QFile::remove(hei(f));
             ASSERT_EQ(::mkfifo(QFile::encodeName(hei(f)).constData(), 0644), 0);
         },
         "not a regular file", true},
        {"link loop",
         [&](const QString& f) {
             QFile::remove(hei(f));
             QFile::link(hei(f), hei(f));
         },
         "Too many levels of symbolic links", true},
    };
    for (const Case& c : cases) {
        QTemporaryDir folder;
        for (const QString& name : {QStringLiteral("asc16"), kHzk16Gbk, kHzk16s, kFs16})
            ASSERT_TRUE(QFile::copy(QDir(kBinFolder).filePath(name), folder.filePath(name)));
        c.spoil(folder.path());
        makeForm(folder.path());
        for (bool goOn : {false, true}) {
            questions.asked.clear();
            questions.answer = goOn;
            sink.messages.clear();
            const std::size_t before = sign->frames().size();
            sendAndSettle();
            const std::size_t sent = sign->frames().size() - before;
            if (c.refused) {
                EXPECT_TRUE(questions.asked.isEmpty()) << c.what;
                ASSERT_EQ(sink.texts().size(), 1) << c.what;
                EXPECT_TRUE(sink.texts().front().contains(QString::fromUtf8(c.told)))
                    << c.what << sink.texts().front().toStdString();
                EXPECT_EQ(sent, 0u) << c.what;
                continue;
            }
            ASSERT_EQ(questions.asked.size(), 1) << c.what;
            EXPECT_TRUE(questions.asked.front().contains(QString::fromUtf8(c.told)))
                << c.what << questions.asked.front().toStdString();
            EXPECT_EQ(sent, goOn ? 5u : 0u) << c.what;
            if (goOn) {
                EXPECT_EQ(stored(0x0100, 32), QByteArray(32, '\xFF')) << c.what;
                EXPECT_EQ(sink.texts(), QStringList{kDone5}) << c.what;
            } else {
                EXPECT_TRUE(sink.texts().isEmpty()) << c.what;
            }
        }
    }
}

// Opening hours pasted from a web page, in a file from a Linux editor: the question names the
// no-break and en spaces by code point and the closing line break, and offers to replace the
// spaces. Replace puts ordinary spaces into the text box (one undoable edit) and sends them; As
// is sends the question marks GBK gives them; Cancel sends nothing and changes nothing.
TEST_F(Window203, PastedSpacesAreNamedAndMayBeReplacedBeforeTheDownload) {
    const QString pasted = QStringLiteral("营业\u00A08:00\u200222:00\n");
    const QString replaced = QStringLiteral("营业 8:00 22:00\n");
    struct Case {
        const char* what;
        Questions::Answer answer;
        const QString& sentText;  // the text box's text afterwards
        char third;               // the glyph of the third cell (the first space), 0: none sent
    };
    const Case cases[] = {
        {"replace", Questions::Answer::Change, replaced, ' '},
        {"as is", Questions::Answer::AsIs, pasted, '?'},
        {"cancel", Questions::Answer::Cancel, pasted, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startSign();
        makeForm(kBinFolder);
        form->setText1(pasted);
        answerNextQuestion(c.answer);
        sendAndSettle();
        ASSERT_EQ(questions.asked.size(), 1);
        expectAskedAbout(
            {QStringLiteral("第 3 个字符 U+00A0 no-break space：GBK 无此字，将发送“?”"),
             QStringLiteral("第 8 个字符 U+2002 en space"),
             QStringLiteral("注意：文字以换行结束，标牌上信息的末尾将是 1 个空白格"),
             QStringLiteral("替换：把 2 个特殊空格换成普通空格")});
        EXPECT_EQ(questions.offered, QStringList{QStringLiteral("替换(Replace)")});
        EXPECT_EQ(form->Text1_text(), c.sentText);
        if (c.third == 0) {
            EXPECT_TRUE(sign->frames().empty());
            EXPECT_TRUE(sink.texts().isEmpty());
            continue;
        }
        // 营 业 then the half cells of the space, 8:00, the space, 22:00 and the closing LF.
        EXPECT_EQ(
            sink.texts(),
            QStringList{QStringLiteral("14个字符已下载完毕！\r\nCharacter-downloading is over.")});
        ASSERT_EQ(sign->model().cells().size(), 14u);
        EXPECT_EQ(stored(0x0140, 16), halfCell(c.third));
        EXPECT_EQ(stored(0x0140 + 5 * 16, 16), halfCell(c.third));
        if (c.answer == Questions::Answer::Change) {
            form->Text1()->undo();
            EXPECT_EQ(form->Text1_text(), pasted) << "the replacement is one edit to undo";
        }
    }
}

// A text with nothing to replace asks yes or no: a zero-width space (Enter answers No), or only a
// closing line break (a note: Enter answers Yes).
TEST_F(Window203, WithNothingToReplaceTheQuestionIsYesOrNo) {
    struct Case {
        const char* what;
        const char* text;
        const char* told;
        std::size_t cells;
        bool yesByDefault;
    };
    const Case cases[] = {
        {"zero-width space", "A\u200BB", "第 2 个字符 U+200B zero-width space", 3, false},
        {"a file from vim", "店面转让\n", "末尾将是 1 个空白格", 5, true},
    };
    for (const Case& c : cases) {
        for (bool goOn : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (goOn ? ", go on" : ", cancel"));
            startSign();
            makeForm(kBinFolder);
            form->setText1(QString::fromUtf8(c.text));
            questions.asked.clear();
            questions.offered.clear();
            questions.answer = goOn;
            sendAndSettle();
            ASSERT_EQ(questions.asked.size(), 1);
            EXPECT_TRUE(questions.offered.isEmpty());
            EXPECT_TRUE(questions.asked.front().contains(QString::fromUtf8(c.told)))
                << questions.asked.front().toStdString();
            EXPECT_TRUE(questions.asked.front().endsWith(QStringLiteral("Download anyway?")));
            EXPECT_EQ(questions.lastYesByDefault, c.yesByDefault);
            EXPECT_EQ(sign->model().cells().size(), goOn ? c.cells : 0u);
        }
    }
}

TEST_F(Window203, AFontFolderThatMayNotBeSearchedStopsTheDownloadWithTheSystemsReason) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "root searches every folder whatever its mode: the failure cannot happen "
                        "(the link-loop case above takes the same path)";
    QTemporaryDir dir;
    const QString locked = dir.filePath("program");
    ASSERT_TRUE(QDir(dir.path()).mkdir("program"));
    for (const QString& name : {QStringLiteral("asc16"), kHzk16Gbk, kHzk16s, kFs16})
        ASSERT_TRUE(QFile::copy(QDir(kBinFolder).filePath(name), QDir(locked).filePath(name)));
    makeForm(locked);
    ASSERT_EQ(::chmod(QFile::encodeName(locked).constData(), 0600), 0);
    sendAndSettle();
    ::chmod(QFile::encodeName(locked).constData(), 0700);
    ASSERT_EQ(sink.texts().size(), 1);
    EXPECT_TRUE(sink.texts().front().contains(QStringLiteral("Permission denied")));
    EXPECT_TRUE(sign->frames().empty());
}

TEST_F(Window203, AllFontFilesInPlaceAskNothing) {
    sendAndSettle();
    EXPECT_TRUE(questions.asked.isEmpty());
    EXPECT_EQ(sink.texts(), QStringList{kDone5});
}

TEST_F(Window203, NothingButTheTextBoxAndTheWholeMessageReactToTyping) {
    // The clock line keeps its weekday from the first tick on; after that only typing could
    // change the window.
    form->Timer1_Timer();
    form->Timer1()->stop();
    const QRect textBox = form->Text1()->geometry();
    const QRect panel = form->messagePanel()->geometry();
    const QImage before = form->grab().toImage();

    typeAtEnd(QStringLiteral("今日特价 12元"));
    QTest::keyClicks(form->Text1(), QStringLiteral("abc"));
    ASSERT_TRUE(panelFollowed(*form->messagePanel()));
    processEventsFor(50);  // shows that nothing else reacts a moment later
    ASSERT_EQ(form->Text1_text(), QStringLiteral("欢迎光临!今日特价 12元abc"));

    const QImage after = form->grab().toImage();
    ASSERT_EQ(before.size(), after.size());
    int changedOutside = 0;
    for (int y = 0; y < before.height(); ++y) {
        for (int x = 0; x < before.width(); ++x) {
            if (!textBox.contains(x, y) && !panel.contains(x, y) &&
                before.pixel(x, y) != after.pixel(x, y))
                ++changedOutside;
        }
    }
    EXPECT_EQ(changedOutside, 0);
    EXPECT_TRUE(form->waiting()->text().isEmpty());
    EXPECT_TRUE(sign->frames().empty());
    EXPECT_TRUE(sink.messages.empty());
}

// The whole-message view of the font-file edition: its class rule ("?" and what GBK lacks are
// half cells), its style's files, and what the sign stores after 发送.
// The whole message marks what the pre-flight flags: a character GBK cannot hold goes out as
// the question mark, a blank record stays dark.
TEST_F(Window203, TheWholeMessageMarksTheCharactersThePreflightFlags) {
    MessagePanel& panel = *form->messagePanel();
    form->setText1(QStringLiteral("中A한B"));
    panel.refreshNow();
    ASSERT_EQ(panel.view()->cellCount(), 4);
    const bool expected[] = {false, false, true, false};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(panel.view()->pictureCell(i).flagged, expected[i]) << i;
}

// A line break half of which fits: the text is marked from the end of its line.
TEST_F(Window203, ATextPastTheStoreIsMarkedFromItsFirstRefusedCharacter) {
    MessagePanel& panel = *form->messagePanel();
    form->setText1(QString(4079, QChar(u'A')) + QStringLiteral("\r\nB"));
    panel.refreshNow();
    EXPECT_EQ(panel.figures(), (StoreFigures{65280, 65280, 4082, 4080}));
    EXPECT_EQ(panel.view()->cellCount(), 4080);
    EXPECT_EQ(panel.markedFrom(), 4079);
    const QList<QTextEdit::ExtraSelection> marks = form->Text1()->extraSelections();
    ASSERT_EQ(marks.size(), 1);
    EXPECT_EQ(marks.front().cursor.selectionStart(), 4079);

    // A style change redraws the cells; the figures stay.
    form->setText1(QStringLiteral("中"));
    panel.refreshNow();
    const StoredGlyph hei = panel.view()->pictureCell(0).glyph;
    form->display_font()->setCurrentIndex(0);
    ASSERT_TRUE(panelFollowed(panel));
    EXPECT_NE(panel.view()->pictureCell(0).glyph.bytes, hei.bytes);
    EXPECT_EQ(
        QByteArray(reinterpret_cast<const char*>(panel.view()->pictureCell(0).glyph.bytes.data()),
                   32),
        fullCell(kHzk16Gbk, QChar(u'中')));
}

}  // namespace
