// The Tavlo204 window on real widgets and real fonts: start-up, the typography controls, the live
// preview, and the commands against the virtual sign.
#include "dot_preview.h"
#include "glyph/cell_placement.h"
#include "glyph/font_substitutes.h"
#include "glyph/system_rasteriser.h"
#include "main_form_204.h"
#include "message_panel.h"
#include "message_view.h"
#include "message_view_check.h"
#include "protocol/download_walk.h"
#include "run_program.h"
#include "scripted_device_list.h"
#include "scripted_dialogs.h"
#include "sign_fixture.h"
#include "twips.h"
#include "window_fixture.h"
#include "window_seams.h"

#include <QCheckBox>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSerialPort>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace tavlo;
using namespace tavlo::test;

namespace {

class Window204 : public WindowFixture {
  protected:
    void SetUp() override {
        installFontSubstitutes();
        startSign();
        form = std::make_unique<MainForm204>(seams(folder.path()));
        form->show();
    }

    // Types into the text box as a user does, at the end of the text: Chinese characters come
    // from the input method as committed text.
    void type(const QString& text) {
        form->Text1()->moveCursor(QTextCursor::End);
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QCoreApplication::sendEvent(form->Text1(), &commit);
    }
    void backspace(int times) {
        form->Text1()->moveCursor(QTextCursor::End);
        for (int i = 0; i < times; ++i) QTest::keyClick(form->Text1(), Qt::Key_Backspace);
    }
    // Picks a font list entry as the mouse does: the choice raises the click handler.
    void chooseFont(int index) {
        form->Font_Name()->setCurrentIndex(index);
        emit form->Font_Name()->activated(index);
    }
    void chooseSize(int index) {
        form->Font_Size()->setCurrentIndex(index);
        emit form->Font_Size()->activated(index);
    }

    DotPreview& preview() { return *form->Picture1(); }
    bool allDark() {
        for (int k = 0; k < DotPreview::kCells; ++k) {
            if (!preview().cellDark(k)) return false;
        }
        return true;
    }
    // What cell k shows, as lit dots row by row.
    RowBitmap shown(int k) {
        RowBitmap rows;
        for (int r = 0; r < 16; ++r) {
            for (int c = 0; c < 16; ++c) {
                if (preview().lit(k, r, c)) rows.set(r, c);
            }
        }
        return rows;
    }
    // Cell k as the preview lights it: two bytes a row, the top row first, its left dot the
    // high bit.
    QByteArray shownBytes(int k) {
        QByteArray out(32, '\0');
        for (int r = 0; r < 16; ++r) {
            for (int c = 0; c < 16; ++c) {
                if (preview().lit(k, r, c)) out[2 * r + c / 8] |= char(0x80 >> (c % 8));
            }
        }
        return out;
    }
    // The character as the rasteriser draws it with the controls' current values.
    RowBitmap drawn(QChar ch) {
        SystemRasteriser rasteriser(form->typography());
        rasteriser.makeword(ch.unicode());
        return rasteriser.rowBitmap();
    }

    QTemporaryDir folder;
    std::unique_ptr<MainForm204> form;
};

TEST_F(Window204, StartsAsTheUserFirstSeesIt) {
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Tavlo 2.04"));
    EXPECT_FALSE(form->windowIcon().isNull());
    EXPECT_EQ(form->com_port()->currentText(), QStringLiteral("COM1"));
    EXPECT_EQ(form->link().CommPort(), 1);
    EXPECT_EQ(form->display_speed()->currentText(), QStringLiteral(" 10"));
    EXPECT_TRUE(form->clockShownBox()->isChecked());
    EXPECT_FALSE(form->digitPairsBox()->isChecked());
    EXPECT_EQ(form->Font_Name()->currentText(), QStringLiteral("黑体"));
    EXPECT_EQ(form->Font_Size()->currentText(), QStringLiteral("12"));
    EXPECT_EQ(form->verticalOffsetField()->text(), QStringLiteral("  0"));
    EXPECT_EQ(form->horizontalOffsetField()->text(), QStringLiteral("  0"));
    EXPECT_EQ(form->Text1_text(), QStringLiteral("欢迎光临！"));
    EXPECT_FALSE(form->system_time()->text().contains(QStringLiteral("星期")));
    EXPECT_EQ(form->Label1()->text(),
              QStringLiteral("操作步骤：自动读取端口号 -> 发送 -> 显示设置 -> 校对时间    "
                             "详细说明请点击\"USB驱动安装说明\""));
    EXPECT_TRUE(form->Label1()->text().contains(
        QLatin1Char('"') + form->driverInstructionsButton()->text() + QLatin1Char('"')));

    // 欢迎光临！ at the start-up typography (黑体 12, offsets 0; the font substitutes draw 黑体
    // with WenQuanYi Zen Hei Sharp, fonts-wqy-zenhei 0.9.45), as the preview showed it when this
    // test was written. Drawn without smoothing into whole dots, so compared exactly; a font
    // update that moves a dot fails here and is recorded again.
    const char* const recorded[] = {
        "00800080fc8004fc050449082a401440104028a024a045108110020804040802",
        "00002080133c122402240224f2241224122412b4132812201020282047fe0000",
        "010021081108091009200100fffe0440044004400440084208421042203ec000",
        "08800880088049fe49404a204c20480049fc492449244924492409fc09040800",
        "0000020007000700070007000700020002000200000002000700020000000000",
    };
    for (int k = 0; k < 5; ++k) {
        EXPECT_FALSE(preview().cellDark(k)) << k;
        EXPECT_EQ(shownBytes(k).toHex(), QByteArray(recorded[k])) << k;
    }
    EXPECT_TRUE(preview().cellDark(5));

    QSignalSpy tick(form->Timer1(), &QTimer::timeout);
    ASSERT_TRUE(tick.wait(3000));
    EXPECT_TRUE(form->system_time()->text().endsWith(QStringLiteral(" 星期三Wed.")));
}

TEST_F(Window204, FontListsHoldTheirEntriesAsTheyStand) {
    QComboBox* names = form->Font_Name();
    ASSERT_EQ(names->count(), 48);
    EXPECT_EQ(names->itemText(0), QStringLiteral("Arial"));
    EXPECT_EQ(names->itemText(2), QStringLiteral("Californian FB "));
    EXPECT_EQ(names->itemText(4), names->itemText(2));
    EXPECT_EQ(names->itemText(5), names->itemText(3));
    EXPECT_EQ(names->itemText(22), QStringLiteral("System "));
    EXPECT_EQ(names->itemText(28), QStringLiteral("黑体"));
    EXPECT_EQ(names->itemText(47), QStringLiteral("BatangChe"));
    QStringList sizes;
    for (int i = 0; i < form->Font_Size()->count(); ++i) sizes << form->Font_Size()->itemText(i);
    EXPECT_EQ(sizes, (QStringList{"12", "11", "10", "9", "8"}));

    // A name typed in is used as typed and adds no entry.
    form->Font_Name()->setEditText(QStringLiteral("宋体"));
    chooseSize(0);
    EXPECT_EQ(names->count(), 48);
    EXPECT_EQ(form->typography().fontName(), QStringLiteral("宋体"));
}

TEST_F(Window204, ArrowButtonsStepTheOffsets) {
    struct Case {
        const char* before;
        QPushButton* (MainForm204::*button)() const;
        QLineEdit* (MainForm204::*box)() const;
        const char* after;
    };
    const Case cases[] = {
        {"  0", &MainForm204::Command3, &MainForm204::Text3, "  1"},
        {"  0", &MainForm204::Command5, &MainForm204::Text3, " -1"},
        {" -1", &MainForm204::Command3, &MainForm204::Text3, "  0"},
        {"  15", &MainForm204::Command3, &MainForm204::Text3, "  16"},
        {"  16", &MainForm204::Command3, &MainForm204::Text3, "  16"},
        {" -16", &MainForm204::Command5, &MainForm204::Text3, " -16"},
        {"40", &MainForm204::Command3, &MainForm204::Text3, "  16"},
        {"  0", &MainForm204::Command6, &MainForm204::Text4, "  1"},
        {"  0", &MainForm204::Command7, &MainForm204::Text4, " -1"},
        {"  3", &MainForm204::Command7, &MainForm204::Text4, " 2"},
        {"abc", &MainForm204::Command3, &MainForm204::Text3, "abc"},
    };
    for (const Case& c : cases) {
        QLineEdit* box = (form.get()->*c.box)();
        box->setText(QString::fromUtf8(c.before));
        click((form.get()->*c.button)());
        EXPECT_EQ(box->text(), QString::fromUtf8(c.after)) << c.before;
        box->setText(QStringLiteral("  0"));
    }
    for (QPushButton* b : {form->verticalOffsetUpButton(), form->verticalOffsetDownButton(),
                           form->horizontalOffsetUpButton(), form->horizontalOffsetDownButton()}) {
        EXPECT_FALSE(b->icon().isNull());
    }
}

TEST_F(Window204, PreviewFollowsTheText) {
    form->setText1(QStringLiteral("一二三四五六七八"));
    const QString eight = QStringLiteral("一二三四五六七八");
    for (int k = 0; k < 6; ++k) EXPECT_EQ(shown(k), drawn(eight.at(k))) << k;

    // A seventh character still redraws all six cells: a font change made meanwhile shows.
    form->Font_Name()->setEditText(QStringLiteral("宋体"));
    type(QStringLiteral("九"));
    for (int k = 0; k < 6; ++k) EXPECT_EQ(shown(k), drawn(eight.at(k))) << k;

    backspace(6);
    ASSERT_EQ(form->Text1_text(), QStringLiteral("一二三"));
    for (int k = 0; k < 3; ++k) EXPECT_FALSE(preview().cellDark(k)) << k;
    for (int k = 3; k < 6; ++k) EXPECT_TRUE(preview().cellDark(k)) << k;

    backspace(3);
    EXPECT_TRUE(allDark());

    // With no text, a choice of font, size or offset changes no dot.
    chooseFont(26);
    chooseSize(2);
    click(form->verticalOffsetUpButton());
    EXPECT_TRUE(allDark());
}

TEST_F(Window204, LineBreaksArePreviewedAsCharacters) {
    form->setText1(QStringLiteral("A\r\nB"));
    EXPECT_EQ(shown(3), drawn(QLatin1Char('B')));
    EXPECT_TRUE(preview().cellDark(4));
}

TEST_F(Window204, AnOffsetOfSixteenDarkensEveryCell) {
    for (QPushButton* (MainForm204::*button)() const :
         {&MainForm204::Command3, &MainForm204::Command5}) {
        QLineEdit* box = form->verticalOffsetField();
        box->setText(button == &MainForm204::Command3 ? QStringLiteral("  15")
                                                      : QStringLiteral(" -15"));
        click((form.get()->*button)());
        EXPECT_TRUE(allDark());
        EXPECT_FALSE(MainForm204::fieldMarked(box));
        box->setText(QStringLiteral("  0"));
        chooseFont(28);
        EXPECT_FALSE(preview().cellDark(0));
    }
}

// The strip shows what is stored: moved right, a single-byte character's ink reaches past column 7,
// and the sign gets only columns 0..7 of its half cell; a full-width character keeps all 16.
TEST_F(Window204, PreviewShowsOnlyTheColumnsTheSignStores) {
    form->horizontalOffsetField()->setText(QStringLiteral("  5"));
    form->setText1(QStringLiteral("W中"));
    const RowBitmap w = drawn(QLatin1Char('W'));
    bool drawnRightOfSeven = false;
    for (int r = 0; r < 16; ++r) {
        for (int c = 0; c < 16; ++c) {
            drawnRightOfSeven |= c >= 8 && w.ink(r, c);
            const bool stored = c < 8 && w.ink(r, c);
            EXPECT_EQ(preview().lit(0, r, c), stored) << r << " " << c;
        }
    }
    EXPECT_TRUE(drawnRightOfSeven);
    EXPECT_EQ(shown(1), drawn(u'中'));
    bool wideRightOfSeven = false;
    for (int r = 0; r < 16; ++r)
        for (int c = 8; c < 16; ++c) wideRightOfSeven |= preview().lit(1, r, c);
    EXPECT_TRUE(wideRightOfSeven);
}

TEST_F(Window204, FieldsThatCannotBeRenderedAreMarkedAndTheirCellsDark) {
    struct Case {
        const char* name;
        QWidget* (*field)(MainForm204&);
        void (*set)(MainForm204&, const QString&);
        const char* text;
    };
    auto sizeField = [](MainForm204& f) -> QWidget* { return f.Font_Size(); };
    auto vField = [](MainForm204& f) -> QWidget* { return f.verticalOffsetField(); };
    auto hField = [](MainForm204& f) -> QWidget* { return f.horizontalOffsetField(); };
    auto setSize = [](MainForm204& f, const QString& t) { f.Font_Size()->setEditText(t); };
    auto setV = [](MainForm204& f, const QString& t) { f.verticalOffsetField()->setText(t); };
    auto setH = [](MainForm204& f, const QString& t) { f.horizontalOffsetField()->setText(t); };
    const Case cases[] = {
        {"size not a number", sizeField, setSize, "abc"}, {"size empty", sizeField, setSize, ""},
        {"offset not a number", vField, setV, "x"},       {"offset above 16", vField, setV, "  17"},
        {"offset below -16", hField, setH, "-40"},
    };
    for (const Case& c : cases) {
        c.set(*form, QString::fromUtf8(c.text));
        chooseFont(28);
        EXPECT_TRUE(allDark()) << c.name;
        EXPECT_TRUE(MainForm204::fieldMarked(c.field(*form))) << c.name;

        // Sending refuses with a message and sends nothing.
        sink.messages.clear();
        click(form->send());
        EXPECT_EQ(sink.messages.size(), 1u) << c.name;
        EXPECT_TRUE(sign->frames().empty()) << c.name;

        setSize(*form, QStringLiteral("12"));
        setV(*form, QStringLiteral("  0"));
        setH(*form, QStringLiteral("  0"));
        chooseFont(28);
        EXPECT_FALSE(MainForm204::fieldMarked(c.field(*form))) << c.name;
        EXPECT_FALSE(preview().cellDark(0)) << c.name;
    }
}

// Each key typed into a typography field redraws the preview and re-checks the field at once;
// Enter changes nothing further.
TEST_F(Window204, TypingInATypographyFieldUpdatesThePreviewAndTheMark) {
    struct Case {
        const char* name;
        QLineEdit* (*field)(MainForm204&);
        const char* typed;
        bool marked;
    };
    auto nameField = [](MainForm204& f) { return f.Font_Name()->lineEdit(); };
    auto sizeField = [](MainForm204& f) { return f.Font_Size()->lineEdit(); };
    auto vField = [](MainForm204& f) { return f.verticalOffsetField(); };
    auto hField = [](MainForm204& f) { return f.horizontalOffsetField(); };
    const Case cases[] = {
        {"font name", nameField, "宋体", false}, {"size", sizeField, "9", false},
        {"size 20", sizeField, "20", false},     {"size not a number", sizeField, "x", true},
        {"vertical", vField, "3", false},        {"vertical above 16", vField, "17", true},
        {"horizontal", hField, "-5", false},     {"horizontal not a number", hField, "-", true},
    };
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    const QString text = form->Text1_text();
    for (const Case& c : cases) {
        QLineEdit* field = c.field(*form);
        const QString before = field->text();
        field->setFocus();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Delete);
        // Typed as a user types, a key at a time (hanzi as the input method commits them).
        for (const QChar ch : QString::fromUtf8(c.typed)) {
            if (ch.unicode() < 0x80) {
                QTest::keyClick(field, ch.toLatin1());
            } else {
                QInputMethodEvent commit;
                commit.setCommitString(ch);
                QCoreApplication::sendEvent(field, &commit);
            }
            // After every key, before any other event: the preview is what the fields say now.
            for (int k = 0; k < 5; ++k) {
                if (MainForm204::fieldMarked(form->Font_Size()) ||
                    MainForm204::fieldMarked(form->verticalOffsetField()) ||
                    MainForm204::fieldMarked(form->horizontalOffsetField())) {
                    EXPECT_TRUE(preview().cellDark(k)) << c.name << " " << k;
                } else {
                    EXPECT_EQ(shown(k), drawn(text.at(k))) << c.name << " " << k;
                }
            }
        }
        EXPECT_EQ(MainForm204::fieldMarked(c.field(*form)->parentWidget() == form->Font_Size()
                                               ? static_cast<QWidget*>(form->Font_Size())
                                               : static_cast<QWidget*>(field)),
                  c.marked)
            << c.name;
        const RowBitmap typed = shown(0);
        QTest::keyClick(field, Qt::Key_Return);
        EXPECT_EQ(shown(0), typed) << c.name;
        // Back to where it was, as the user would type it.
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Delete);
        QInputMethodEvent commit;
        commit.setCommitString(before);
        QCoreApplication::sendEvent(field, &commit);
    }
    EXPECT_EQ(shown(0), drawn(text.at(0)));
}

// A download that fails on the way says so in the progress label, and where, by the time its
// message shows: not "please wait".
TEST_F(Window204, AFailedDownloadLeavesTheLabelSayingWhereItStopped) {
    QObject::connect(form->waiting_bar(), &QProgressBar::valueChanged, form.get(),
                     [this](int sent) {
                         if (sent == 2) sign->vanish();
                     });
    QString labelAtMessage;
    sink.onMessage = [&](const RecordingSink::Message&) {
        labelAtMessage = form->waiting()->text();
    };
    click(form->send());
    ASSERT_TRUE(waitUntil([&] { return !sink.messages.empty(); }));

    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0].title, QStringLiteral("注意"));
    // The label names the character the message names, and counts the ones before it as sent.
    int stoppedAt = 0;
    for (int k = 2; k <= 5 && stoppedAt == 0; ++k) {
        if (sink.messages[0].text.contains(QStringLiteral("第 %1 个字符").arg(k))) stoppedAt = k;
    }
    ASSERT_GT(stoppedAt, 2) << sink.messages[0].text.toStdString();
    EXPECT_EQ(labelAtMessage, downloadStoppedCaption(stoppedAt, stoppedAt - 1));
    EXPECT_EQ(form->waiting()->text(), labelAtMessage);
    EXPECT_TRUE(labelAtMessage.startsWith(QStringLiteral("下载已中止：停在第")));
    EXPECT_TRUE(labelAtMessage.contains(QStringLiteral("\r\nThe download stopped at character ")));
    EXPECT_FALSE(form->link().PortOpen());
}

TEST_F(Window204, SendStoresTheGlyphsThePreviewShows) {
    QStringList progress;
    QList<int> bar;
    QObject::connect(sign.get(), &PtySign::frameApplied, form.get(), [&] {
        progress << form->waiting()->text();
        bar << form->waiting_bar()->value();
    });
    ASSERT_TRUE(sendAndWait(*form));

    ASSERT_EQ(sign->frames().size(), 5u);
    const std::map<int, int>& cells = sign->model().cells();
    ASSERT_EQ(cells.size(), 5u);
    int k = 0;
    for (const auto& [address, size] : cells) {
        EXPECT_EQ(address, 0x0100 + 0x20 * k);
        ASSERT_EQ(size, 32);
        const QByteArray glyph = sign->model().glyphAt(address, size);
        for (int r = 0; r < 16; ++r) {
            for (int c = 0; c < 16; ++c) {
                EXPECT_EQ(SignModel::isLit(glyph, r, c), preview().lit(k, r, c))
                    << k << " " << r << " " << c;
            }
        }
        ++k;
    }
    EXPECT_EQ(sink.texts(),
              QStringList{QStringLiteral("5个字符已下载完毕！\r\nCharacter-downloading is over.")});
    ASSERT_FALSE(progress.isEmpty());
    EXPECT_TRUE(progress.last().startsWith(QStringLiteral("字符下载中，请稍候......已下载:")));
    EXPECT_TRUE(progress.last().endsWith(
        QStringLiteral("\r\nCharacters are being downloaded,Please wait...")));
    EXPECT_GT(bar.last(), 0);
    EXPECT_TRUE(form->waiting()->text().isEmpty());
    EXPECT_EQ(form->waiting_bar()->value(), 0);
    EXPECT_FALSE(form->link().PortOpen());
}

// Characters that will not show as typed are framed in the preview and asked about, all in one
// question, before a download: cancel sends nothing, go on sends the text.
TEST_F(Window204, FlaggedCharactersAreMarkedAndAskedAboutBeforeADownload) {
    form->setText1(QStringLiteral("A😀中"));
    EXPECT_TRUE(preview().cellFlag(0).isEmpty());
    EXPECT_FALSE(preview().cellFlag(1).isEmpty());
    EXPECT_TRUE(preview().cellFlag(2).isEmpty());
    form->verticalOffsetField()->setText(QStringLiteral(" 10"));
    chooseFont(28);
    EXPECT_FALSE(preview().cellFlag(2).isEmpty()) << "中 moved down loses its lower rows";

    for (bool goOn : {false, true}) {
        questions.asked.clear();
        questions.answer = goOn;
        const std::size_t before = sign->frames().size();
        ASSERT_TRUE(sendAndWait(*form));
        if (!goOn) processEventsFor(50);  // shows that no frame arrives
        ASSERT_EQ(questions.asked.size(), 1);
        const QString& asked = questions.asked.front();
        EXPECT_TRUE(asked.contains(QStringLiteral("第 2 个字符“😀”"))) << asked.toStdString();
        EXPECT_TRUE(asked.contains(QStringLiteral("第 3 个字符“中”"))) << asked.toStdString();
        EXPECT_EQ(sign->frames().size() - before, goOn ? 3u : 0u);
    }

    form->setText1(QString());
    for (int k = 0; k < DotPreview::kCells; ++k) EXPECT_TRUE(preview().cellFlag(k).isEmpty());
}

// Opening hours pasted from a web page: the preview frames the no-break space, the question names
// both spaces by code point and the closing line break, and offers to replace the spaces.
// Replace puts ordinary spaces into the text box and sends them as half cells; As is sends the
// full-width blank cells characters outside GBK take; Cancel sends nothing and changes nothing.
TEST_F(Window204, PastedSpacesAreNamedAndMayBeReplacedBeforeTheDownload) {
    const QString pasted = QStringLiteral("营业\u00A08:00\u200222:00\n");
    const QString replaced = QStringLiteral("营业 8:00 22:00\n");
    struct Case {
        const char* what;
        Questions::Answer answer;
        const QString& sentText;  // the text box's text afterwards
        int spaceCell;            // the size of the spaces' cells, 0: nothing sent
    };
    const Case cases[] = {
        {"replace", Questions::Answer::Change, replaced, 16},
        {"as is", Questions::Answer::AsIs, pasted, 32},
        {"cancel", Questions::Answer::Cancel, pasted, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startSign();
        form->setText1(pasted);
        EXPECT_FALSE(preview().cellFlag(2).isEmpty());
        answerNextQuestion(c.answer);
        ASSERT_TRUE(sendAndWait(*form));
        if (c.spaceCell == 0) processEventsFor(50);  // shows that no frame arrives
        ASSERT_EQ(questions.asked.size(), 1);
        expectAskedAbout(
            {QStringLiteral("第 3 个字符 U+00A0 no-break space：GBK 无此字，将发送一个全角空白格"),
             QStringLiteral("第 8 个字符 U+2002 en space"),
             QStringLiteral("注意：文字以换行结束，标牌上信息的末尾将是 1 个空白格"),
             QStringLiteral("替换：把 2 个特殊空格换成普通空格")});
        EXPECT_EQ(questions.offered, QStringList{QStringLiteral("替换(Replace)")});
        EXPECT_EQ(form->Text1_text(), c.sentText);
        if (c.spaceCell == 0) {
            EXPECT_TRUE(sign->frames().empty());
            continue;
        }
        EXPECT_EQ(
            sink.texts(),
            QStringList{QStringLiteral("14个字符已下载完毕！\r\nCharacter-downloading is over.")});
        // 营 业, the first space, 8:00 in four half cells, the second space.
        const int second = 0x0140 + c.spaceCell + 4 * 16;
        const std::map<int, int> cells = sign->model().cells();
        ASSERT_EQ(cells.size(), 14u);
        for (const int at : {0x0140, second}) {
            ASSERT_EQ(cells.count(at), 1u) << at;
            EXPECT_EQ(cells.at(at), c.spaceCell) << at;
            EXPECT_EQ(sign->model().glyphAt(at, c.spaceCell), QByteArray(c.spaceCell, '\xFF'));
        }
        EXPECT_TRUE(c.answer != Questions::Answer::Change || preview().cellFlag(2).isEmpty())
            << "the replaced space is no longer framed";
    }
}

TEST_F(Window204, ATextThatShowsAsTypedAsksNothing) {
    ASSERT_TRUE(sendAndWait(*form));
    EXPECT_TRUE(questions.asked.isEmpty());
    for (int k = 0; k < DotPreview::kCells; ++k) EXPECT_TRUE(preview().cellFlag(k).isEmpty());
}

// As the programs run: a new font's placement is measured in slices while the window waits. A
// download started at once still sends every cell at the final placement, and the preview ends
// up showing exactly what was sent.
TEST_F(Window204, ANewFontMeasuredInSlicesSendsAndShowsItsFinalPlacement) {
    surveyPlacementInBackground(true);
    form->Font_Size()->setEditText(QStringLiteral("11"));
    chooseFont(39);  // 楷体, at a size no other case uses
    ASSERT_TRUE(sendAndWait(*form));
    surveyPlacementInBackground(false);

    ASSERT_EQ(sign->frames().size(), 5u);
    QSignalSpy changed(&PlacementSurveys::instance(), &PlacementSurveys::placementChanged);
    for (int i = 0; i < 200 && changed.isEmpty(); ++i) QCoreApplication::processEvents();
    const QString text = form->Text1_text();
    int k = 0;
    for (const auto& [address, size] : sign->model().cells()) {
        const QByteArray glyph = sign->model().glyphAt(address, size);
        for (int r = 0; r < 16; ++r) {
            for (int c = 0; c < 16; ++c) {
                EXPECT_EQ(SignModel::isLit(glyph, r, c), preview().lit(k, r, c))
                    << k << " " << r << " " << c;
            }
        }
        EXPECT_EQ(shown(k), drawn(text.at(k))) << k;
        ++k;
    }
}

TEST_F(Window204, SendDuringADownloadFindsThePortInUse) {
    bool clickedAgain = false;
    QObject::connect(sign.get(), &PtySign::frameApplied, form.get(), [&] {
        if (clickedAgain) return;
        clickedAgain = true;
        click(form->send());
    });
    ASSERT_TRUE(sendAndWait(*form));
    ASSERT_TRUE(waitUntil([&] { return sink.messages.size() >= 2u; }));

    ASSERT_EQ(sink.messages.size(), 2u);
    EXPECT_EQ(sink.messages[0].title, kWarningTitle);
    EXPECT_TRUE(sink.messages[0].text.contains(QStringLiteral("端口被占用")));
    EXPECT_EQ(sink.messages[1].text,
              QStringLiteral("5个字符已下载完毕！\r\nCharacter-downloading is over."));
    EXPECT_EQ(sign->model().cells().size(), 5u);
}

TEST_F(Window204, SettingsAndClockSendTheirFrames) {
    click(form->set_display());
    click(form->check_time());
    ASSERT_TRUE(waitUntil([&] { return sign->frames().size() >= 2u; }));
    ASSERT_EQ(sign->frames().size(), 2u);
    EXPECT_EQ(sign->frames()[0].command, 0x8C);
    EXPECT_EQ(sign->model().speed(), 10);
    EXPECT_TRUE(sign->model().clockShown());
    EXPECT_EQ(sign->frames()[1].command, 0x62);
    EXPECT_EQ(sign->model().clock().year, 2024);
    EXPECT_EQ(sign->model().clock().weekday, 3);
}

TEST_F(Window204, ExitDuringADownloadStopsItAndFreesThePort) {
    QSerialPort probe(sign->path());
    ASSERT_TRUE(probe.open(QIODevice::ReadWrite));
    probe.close();

    const ProgramResult r =
        runProgram(QStringLiteral(TAVLO_BIN_DIR "/tavlo-exit-during-download"), {sign->path()});
    // The program has ended; the sign reads what it wrote before it did.
    EXPECT_TRUE(waitUntil([&] { return !sign->model().cells().empty(); }));
    EXPECT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("port free"))) << r.out.toStdString();
    EXPECT_GE(sign->model().cells().size(), 1u);
    EXPECT_LT(sign->model().cells().size(), 10u);
}

TEST_F(Window204, TheViewFollowsTheTypographyAndTheTextAMomentAfterAChange) {
    MessagePanel& panel = *form->messagePanel();
    const StoredGlyph before = panel.view()->pictureCell(0).glyph;
    form->verticalOffsetField()->setText(QStringLiteral("3"));  // typed, not stepped
    ASSERT_TRUE(panelFollowed(panel));
    const StoredGlyph moved = panel.view()->pictureCell(0).glyph;
    EXPECT_NE(moved.bytes, before.bytes);
    SystemRasteriser rasteriser(form->typography());
    rasteriser.loadword(U'欢');
    EXPECT_TRUE(moved.holds(rasteriser.columnGlyph()));

    // A size typed into the list's field, not chosen from it.
    form->Font_Size()->lineEdit()->setText(QStringLiteral("16"));
    ASSERT_TRUE(panelFollowed(panel));
    EXPECT_NE(panel.view()->pictureCell(0).glyph.bytes, moved.bytes);
    rasteriser.loadword(U'欢');
    EXPECT_TRUE(panel.view()->pictureCell(0).glyph.holds(rasteriser.columnGlyph()));

    type(QStringLiteral("A"));
    EXPECT_EQ(panel.view()->cellCount(), 5);  // not yet: typing does not wait for the view
    ASSERT_TRUE(panelFollowed(panel));
    ASSERT_EQ(panel.view()->cellCount(), 6);
    EXPECT_EQ(panel.view()->cell(5).kind, CellKind::Half);
    EXPECT_EQ(panel.figures(), (StoreFigures{5 * 32 + 16, 65280, 6, 6}));

    // An offset that cannot be drawn shows the cells dark, as the preview does.
    form->verticalOffsetField()->setText(QStringLiteral("x"));
    panel.refreshNow();
    EXPECT_EQ(panel.view()->cellCount(), 6);
    StoredGlyph dark;
    dark.bytes.fill(0xFF);
    EXPECT_EQ(panel.view()->pictureCell(0).glyph.bytes, dark.bytes);

    // The hook for characters a check flags: their cells are marked.
    panel.setFlagged({1});
    EXPECT_FALSE(panel.view()->pictureCell(0).flagged);
    EXPECT_TRUE(panel.view()->pictureCell(1).flagged);
}

// The pre-flight's characters are marked in the whole message too: a character the font lacks,
// and one the offsets push out of its cell.
TEST_F(Window204, TheWholeMessageMarksTheCharactersThePreflightFlags) {
    MessagePanel& panel = *form->messagePanel();
    form->setText1(QString::fromUcs4(U"A\U0001F600\u4E2DB"));
    panel.refreshNow();
    ASSERT_EQ(panel.view()->cellCount(), 4);
    const bool expected[] = {false, true, false, false};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(panel.view()->pictureCell(i).flagged, expected[i]) << i;
    form->verticalOffsetField()->setText(QStringLiteral("10"));
    panel.refreshNow();
    EXPECT_TRUE(panel.view()->pictureCell(2).flagged) << "中 moved down loses its lower rows";
}

// Pasted blanks and invisible characters GBK lacks are marked in the whole message as well, the
// byte-order mark among them.
TEST_F(Window204, TheWholeMessageMarksPastedInvisibleCharacters) {
    MessagePanel& panel = *form->messagePanel();
    form->setText1(QStringLiteral("中\u00A0国\uFEFF人\u200B"));
    panel.refreshNow();
    ASSERT_EQ(panel.view()->cellCount(), 6);
    const bool expected[] = {false, true, false, true, false, true};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(panel.view()->pictureCell(i).flagged, expected[i]) << i;
}

// Past the store: the view ends with the last cell that fits, the meter turns red, the text is
// marked from the first character the download refuses, and the download indeed refuses it.
TEST_F(Window204, ATextPastTheStoreIsMarkedWhereTheDownloadRefusesIt) {
    MessagePanel& panel = *form->messagePanel();
    form->setText1(QString(2041, QChar(u'中')));
    panel.refreshNow();
    EXPECT_EQ(panel.view()->cellCount(), 2040);
    EXPECT_EQ(panel.view()->cell(2039).address, 0xFFE0);
    EXPECT_EQ(panel.figures(), (StoreFigures{65280, 65280, 2041, 2040}));
    EXPECT_TRUE(panel.meter()->text().contains(QStringLiteral("从第 2041 个字符起存不下")));
    EXPECT_FALSE(panel.meter()->styleSheet().isEmpty());
    EXPECT_EQ(panel.markedFrom(), 2040);
    const QList<QTextEdit::ExtraSelection> marks = form->Text1()->extraSelections();
    ASSERT_EQ(marks.size(), 1);
    EXPECT_EQ(marks.front().cursor.selectionStart(), 2040);
    EXPECT_EQ(marks.front().cursor.selectionEnd(), 2041);

    click(form->send());
    processEventsFor(50);  // shows that no byte arrives
    EXPECT_EQ(sign->bytesReceived(), 0);
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_TRUE(sink.texts().front().contains(QStringLiteral("标牌只能存下前 2040 个字符")));

    backspace(1);
    panel.refreshNow();
    EXPECT_TRUE(panel.figures().fits());
    EXPECT_EQ(panel.markedFrom(), -1);
    EXPECT_TRUE(form->Text1()->extraSelections().isEmpty());
    EXPECT_TRUE(panel.meter()->styleSheet().isEmpty());
}

// The panel stands under every control of the window and takes the room a taller window gives.
TEST_F(Window204, TheWholeMessagePanelLiesBelowTheControlsAndGrowsWithTheWindow) {
    MessagePanel& panel = *form->messagePanel();
    const int least = twipsToPixels(MessagePanel::kLeastHeightTwips, form->logicalDpiY());
    EXPECT_GE(panel.height(), least);
    EXPECT_LE(panel.geometry().bottom(), form->height());
    for (QWidget* control : form->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (control == &panel || !control->isVisible()) continue;
        EXPECT_LE(control->geometry().bottom(), panel.geometry().top())
            << control->metaObject()->className();
    }
    const int before = panel.height();
    form->resize(form->width(), form->height() + 200);
    EXPECT_EQ(panel.height(), before + 200);
    EXPECT_GT(panel.view()->height(), 0);
}

// Editing a long text brings the cells being edited into sight.
TEST_F(Window204, TheViewShowsTheCellsAtTheCursorAfterAnEdit) {
    MessagePanel& panel = *form->messagePanel();
    MessageView& view = *panel.view();
    form->setText1(QString(2000, QChar(u'中')));
    panel.refreshNow();
    const auto inSight = [&](int cell) {
        return view.visibleRegion().intersects(view.layout().cells[static_cast<size_t>(cell)]);
    };
    type(QStringLiteral("A"));
    ASSERT_TRUE(panelFollowed(panel));
    ASSERT_EQ(view.cellCount(), 2001);
    EXPECT_TRUE(inSight(2000));
    EXPECT_FALSE(inSight(0));

    // Hovering a cell names its character and its address.
    const QRect last = view.layout().cells[2000];
    const QPoint inLast = last.center() - QPoint(0, view.visibleRegion().top());
    ASSERT_EQ(view.cellAt(inLast), 2000);
    EXPECT_EQ(
        view.cellToolTip(2000),
        QStringLiteral("第 2001 个字符，地址 0xFB00，16 字节\ncharacter 2001 at 0xFB00, 16 bytes"));

    form->Text1()->moveCursor(QTextCursor::Start);
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("B"));
    QCoreApplication::sendEvent(form->Text1(), &commit);
    ASSERT_TRUE(panelFollowed(panel));
    EXPECT_TRUE(inSight(0));
    EXPECT_FALSE(inSight(2001));
}

// Text box positions and the text's indices, both ways across a CR LF line break (one paragraph
// end in the box).
TEST(MessagePanelPositions, ALineBreakIsOnePositionInTheBox) {
    const QString text = QStringLiteral("A\r\nB");
    const int positions[] = {0, 1, 1, 2, 3};  // for indices 0..4; the LF shares its CR's place
    for (int i = 0; i <= 4; ++i) EXPECT_EQ(textBoxPosition(text, i), positions[i]) << i;
    const int indices[] = {0, 1, 3, 4};  // for positions 0..3
    for (int p = 0; p <= 3; ++p) EXPECT_EQ(textIndexAt(text, p), indices[p]) << p;
}

// A character outside the BMP is one character of the download and two positions of the box.
TEST(MessagePanelPositions, ACharacterOutsideTheBmpIsTwoPositionsInTheBox) {
    const QString text = QString::fromUcs4(U"A\U0001F600B");
    const int positions[] = {0, 1, 3, 4};  // for characters 0..3
    for (int i = 0; i <= 3; ++i) EXPECT_EQ(textBoxPosition(text, i), positions[i]) << i;
    EXPECT_EQ(textIndexAt(text, 3), 2);
    EXPECT_EQ(textIndexAt(text, 4), 3);
    EXPECT_EQ(utf16Length(text, 2), 3);
    EXPECT_EQ(utf16Length(text, 9), 4);
}

}  // namespace
