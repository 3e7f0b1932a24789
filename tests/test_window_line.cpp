// Both windows on the line: frames a tenth of a second apart as the line sees them, a download
// stopped with the Stop button or Esc at a frame boundary, and the whole-message view against
// what the sign stored.
#include "case_name.h"
#include "glyph/font_substitutes.h"
#include "hand_off_log.h"
#include "line_tap.h"
#include "main_form_203.h"
#include "main_form_204.h"
#include "message_panel.h"
#include "message_view.h"
#include "message_view_check.h"
#include "protocol/download_walk.h"
#include "sign_fixture.h"
#include "window_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSerialPort>
#include <QTest>

#include <gtest/gtest.h>

using namespace tavlo;
using namespace tavlo::test;

namespace {

// Rows print as their names, in the tests' names too.
using tavlo::test::PrintTo;

enum class Edition { Fonts204, Files203 };

std::string editionName(const ::testing::TestParamInfo<Edition>& info) {
    return info.param == Edition::Fonts204 ? "Tavlo204" : "Tavlo203";
}

class WindowLine : public WindowFixture, public ::testing::WithParamInterface<Edition> {
  protected:
    void SetUp() override {
        installFontSubstitutes();
        startSign();
    }
    // The window of the edition under test; its COM1 is wherever `ports` says.
    void makeForm() {
        const SharedFormSeams s = seams(QStringLiteral(TAVLO_BIN_DIR));
        if (GetParam() == Edition::Fonts204)
            form = std::make_unique<MainForm204>(s);
        else
            form = std::make_unique<MainForm203>(s);
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }
    // Every control's place, to show that none of them moves: the window's own controls and
    // those of its frames (not the inner parts of a control, which Qt places when first drawn).
    std::vector<QRect> places() const {
        std::vector<QRect> out;
        for (const QWidget* w : form->findChildren<QWidget*>()) {
            const QWidget* parent = w->parentWidget();
            const bool control = parent == form.get() || qobject_cast<const QGroupBox*>(parent);
            if (control && w != form->stop()) out.push_back(w->geometry());
        }
        return out;
    }

    std::unique_ptr<SharedForm> form;
};

}  // namespace

// The window repaints its progress after every frame; the frame must be on its way before that,
// and the gap counted from there. Measured where the gaps are made (the window's line tells
// when it handed each frame over), and witnessed at the far end.
TEST_P(WindowLine, FramesAreATenthOfASecondApartAtTheLine) {
    LineTap tap;
    ASSERT_TRUE(tap.isValid());
    ports.paths[1] = tap.path();
    makeForm();
    const HandOffLog handOffs(form->link().line());
    const QString text = QStringLiteral("中A国B1234文字");
    form->setText1(text);
    click(form->send());
    ASSERT_TRUE(
        waitUntil([&] { return tap.frames().size() >= static_cast<std::size_t>(text.size()); }));
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0].text, downloadDoneMessage(static_cast<int>(text.size())));
    ASSERT_EQ(handOffs.size(), static_cast<std::size_t>(text.size()));
    const std::vector<double> gaps = handOffs.gapsMs();
    for (std::size_t i = 0; i < gaps.size(); ++i) EXPECT_GE(gaps[i], 100.0) << "gap " << i + 1;
    ASSERT_EQ(tap.frames().size(), static_cast<std::size_t>(text.size()));
    const std::vector<double> sums = tap.pairedGapsMs();
    for (std::size_t i = 0; i < sums.size(); ++i) {
        EXPECT_GE(sums[i], 200.0 - LineTap::kWitnessToleranceMs)
            << "gaps " << i + 1 << "-" << i + 2;
    }
}

// Stop (the button, or Esc) after the 5th frame reached the sign: exactly 5 whole frames, the
// message, the progress label saying where it stopped (no longer "please wait"), the button gone,
// the port free for the next command; no control moved meanwhile.
TEST_P(WindowLine, StopEndsTheDownloadAtAFrameBoundary) {
    makeForm();
    form->setText1(QStringLiteral("一二三四五六七八九十"));
    const std::vector<QRect> before = places();
    EXPECT_FALSE(form->stop()->isVisible());

    for (const bool byKey : {false, true}) {
        SCOPED_TRACE(byKey ? "Esc" : "Stop button");
        sink.messages.clear();
        startSign();
        bool stopShown = false;
        bool placesKept = false;
        QString labelAtMessage;
        sink.onMessage = [&](const RecordingSink::Message&) {
            labelAtMessage = form->waiting()->text();
        };
        QObject::connect(sign.get(), &PtySign::frameApplied, form.get(), [&] {
            if (sign->frames().size() != 5u) return;
            stopShown = form->stop()->isVisible();
            placesKept = places() == before;
            if (byKey)
                QTest::keyClick(form->Text1(), Qt::Key_Escape);
            else
                click(form->stop());
        });
        click(form->send());
        processEventsFor(50);  // shows that no frame follows the fifth

        EXPECT_TRUE(stopShown);
        EXPECT_TRUE(placesKept);
        EXPECT_FALSE(form->stop()->isVisible());
        EXPECT_EQ(sign->frames().size(), 5u);
        EXPECT_EQ(sign->rejects().size(), 0u);  // no partial frame
        EXPECT_EQ(sign->model().cells().size(), 5u);
        ASSERT_EQ(sink.messages.size(), 1u);
        EXPECT_EQ(sink.messages[0].title, kWarningTitle);
        EXPECT_EQ(sink.messages[0].text,
                  QStringLiteral("已停止，已发送前 5 个字符\r\nStopped at character 5: the first 5 "
                                 "characters were sent."));
        // As after a failure: the caption names the character it stopped at, the bar the share
        // that went out.
        EXPECT_EQ(labelAtMessage, downloadStoppedCaption(6, 5));
        EXPECT_EQ(form->waiting()->text(), labelAtMessage);
        EXPECT_EQ(form->waiting_bar()->value(), 5);
        EXPECT_EQ(form->waiting_bar()->maximum(), 10);
        sink.onMessage = nullptr;
        EXPECT_FALSE(form->link().PortOpen());
        {
            QSerialPort probe(sign->path());
            EXPECT_TRUE(probe.open(QIODevice::ReadWrite));
        }
        // The next command runs as usual.
        sink.messages.clear();
        click(form->set_display());
        EXPECT_TRUE(waitUntil([&] { return sign->frames().size() >= 6u; }));
        EXPECT_EQ(sink.texts(),
                  QStringList{QStringLiteral("显示设置完成。\r\nDisplay-setting is over.")});
        EXPECT_EQ(sign->frames().size(), 6u);
    }
    EXPECT_EQ(places(), before);
}

// The line stops taking data after the 2nd frame: the window says so and where, shows no
// completion, its progress never passes what the sign read, and the port is free again.
TEST_P(WindowLine, StalledLineEndsTheDownloadWithItsMessage) {
    makeForm();
    form->setText1(QStringLiteral("一二三四五六"));
    QObject::connect(sign.get(), &PtySign::frameApplied, form.get(), [&] {
        if (sign->frames().size() == 2u) sign->holdLine(true);
    });
    click(form->send());
    processEventsFor(50);  // shows that no third frame arrives

    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0].title, kWarningTitle);
    EXPECT_TRUE(sink.messages[0].text.contains(QStringLiteral("线路不接收数据")));
    EXPECT_TRUE(sink.messages[0].text.contains(QStringLiteral("at character 3")));
    EXPECT_TRUE(sink.messages[0].text.contains(QStringLiteral("the line does not take data")));
    EXPECT_EQ(sign->frames().size(), 2u);
    EXPECT_LE(form->waiting_bar()->value(), 2);
    EXPECT_FALSE(form->stop()->isVisible());
    EXPECT_FALSE(form->link().PortOpen());
    sign->holdLine(false);
    processEventsFor(50);  // shows that nothing held back goes out later
    EXPECT_EQ(sign->frames().size(), 2u);
    QSerialPort probe(sign->path());
    EXPECT_TRUE(probe.open(QIODevice::ReadWrite));
}

INSTANTIATE_TEST_SUITE_P(BothEditions, WindowLine,
                         ::testing::Values(Edition::Fonts204, Edition::Files203), editionName);

namespace {

// The whole-message view shows every cell as the download stores it: for each text, in either
// window, the cells, their widths and their dots equal what the virtual sign holds after 发送.
struct StoredCase {
    const char* name;
    Edition edition;
    QString text;
    bool pairs;
    int style;  // Tavlo203's display font: the font files' style
};

class WholeMessage : public WindowFixture, public ::testing::WithParamInterface<StoredCase> {
  protected:
    void SetUp() override {
        installFontSubstitutes();
        startSign();
        const SharedFormSeams s = seams(QStringLiteral(TAVLO_BIN_DIR));
        if (GetParam().edition == Edition::Fonts204) {
            auto window = std::make_unique<MainForm204>(s);
            panel = window->messagePanel();
            form = std::move(window);
        } else {
            auto window = std::make_unique<MainForm203>(s);
            window->display_font()->setCurrentIndex(GetParam().style);
            panel = window->messagePanel();
            form = std::move(window);
        }
        form->show();
    }

    std::unique_ptr<SharedForm> form;
    MessagePanel* panel = nullptr;
};

}  // namespace

TEST_P(WholeMessage, IsWhatTheSignStores) {
    const StoredCase& c = GetParam();
    form->digitPairsBox()->setChecked(c.pairs);
    form->setText1(c.text);
    panel->refreshNow();
    ASSERT_TRUE(sendAndWait(*form));
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_TRUE(sink.texts().front().contains(QStringLiteral("个字符已下载完毕")))
        << sink.texts().front().toStdString();
    expectViewShowsStore(*panel->view(), sign->model());
    EXPECT_TRUE(panel->figures().fits());
    EXPECT_EQ(panel->markedFrom(), -1);
}

INSTANTIATE_TEST_SUITE_P(
    BothEditions, WholeMessage,
    ::testing::Values(StoredCase{"Tavlo204 full half line break and a full cell question mark",
                                 Edition::Fonts204, QStringLiteral("中A\r\nB?"), false, 0},
                      StoredCase{"Tavlo204 two pairs and a digit alone", Edition::Fonts204,
                                 QStringLiteral("12 345"), true, 0},
                      StoredCase{"Tavlo204 pairs among letters and ideographs", Edition::Fonts204,
                                 QStringLiteral("A1中12"), true, 0},
                      // A Korean syllable: the "?" of asc16.
                      StoredCase{"Tavlo203 style 1 with a Korean syllable", Edition::Files203,
                                 QStringLiteral("中A?\r\n한"), false, 1},
                      StoredCase{"Tavlo203 style 0 two pairs and a digit alone", Edition::Files203,
                                 QStringLiteral("12 345"), true, 0},
                      StoredCase{"Tavlo203 style 2", Edition::Files203, QStringLiteral("欢迎光临!"),
                                 false, 2}),
    RowName());
