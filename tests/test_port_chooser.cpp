// Port discovery, the chooser and the port box with real widgets on the offscreen platform.
#include "bare_form.h"
#include "field_mark.h"
#include "form2.h"
#include "port_table.h"
#include "recording_sink.h"
#include "scripted_device_list.h"
#include "shared_form.h"
#include "twips.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace tavlo;
using namespace tavlo::test;

namespace {

// Each test drives a real main window by mouse and keyboard. The device list it detects from is
// scripted, and the messages it would show go to the sink, so no test waits on a message box.
class PortWindow : public ::testing::Test {
  protected:
    void SetUp() override { openWindow(); }

    // A fresh main window, through the start-up steps that concern the port.
    void openWindow() {
        // The new window is built before the assignment destroys the old one. A second call
        // therefore gives a fresh window and chooser, while devices and sink keep whatever the
        // test put in them.
        form = std::make_unique<BareForm>(SharedForm::Seams{nullptr, &devices, &sink});
        form->fill_com_port();
        form->start_serial_link();
        form->show();
    }

    // Takes port numbers only; tests that need odd or empty device names call setNames and
    // runDetection themselves.
    void detect(std::initializer_list<int> ports) {
        devices.setAdapters(ports);
        runDetection();
    }
    void runDetection() { QTest::mouseClick(form->findPortButton(), Qt::LeftButton); }

    // The port the serial link uses. shown() reads the box instead, and the tests check both
    // because the two could drift apart.
    int port() { return form->link().CommPort(); }
    QString shown() const { return form->com_port()->currentText(); }
    Form2* chooser() const { return form->chooser(); }

    // Entries count from 1. The click lands near the left edge, on the round indicator, because a
    // radio button wider than its caption may ignore a click at its centre.
    void clickEntry(int index) {
        QRadioButton* entry = chooser()->Option1(index);
        QTest::mouseClick(entry, Qt::LeftButton, {}, QPoint(8, entry->height() / 2));
    }
    void closeChooser() {
        chooser()->close();
        // A deferred delete is carried out by an event loop, and none runs between test steps, so
        // it is delivered by hand. Without this the closed chooser could still be there for the
        // next detection.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // A failure here ends only this helper, not the test that called it.
        ASSERT_EQ(chooser(), nullptr);
    }
    // Picks an entry from the open list, as the mouse does.
    void chooseFromList(int index) {
        // The index counts from 0, so entry 15 is COM16.
        QComboBox* box = form->com_port();
        box->showPopup();
        QAbstractItemView* view = box->view();
        const QModelIndex item = box->model()->index(index, 0);
        // An entry outside the visible part of the list has no clickable place in the viewport, so
        // it is scrolled into view before its rectangle is read.
        view->scrollTo(item);
        // The list ignores a release that comes right after it opened.
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(item).center());
    }

    // The window holds pointers to devices and sink. Members are destroyed in reverse order, so
    // form must stay declared after them.
    ScriptedDeviceList devices;
    RecordingSink sink;
    std::unique_ptr<SharedForm> form;
};

// The text before any diagnosis; when the bus has something to report, it follows after an empty
// line.
const QString kNoAdapter = QStringLiteral("端口不存在，请检查硬件连接？");

}  // namespace

TEST_F(PortWindow, StartsOnCom1) {
    EXPECT_EQ(shown(), QStringLiteral("COM1"));
    EXPECT_EQ(form->com_port()->count(), 16);
    EXPECT_EQ(form->com_port()->itemText(15), QStringLiteral("COM16"));
    EXPECT_EQ(port(), 1);
    EXPECT_EQ(form->findPortButton()->text(), QStringLiteral("自动读取端口号"));
}

TEST_F(PortWindow, OutcomesOverScriptedDeviceLists) {
    // A row with port 5 means that detection left the port alone, since 5 is set beforehand and no
    // row's devices offer COM5.
    struct Case {
        const char* what;
        QStringList names;
        QStringList messages;
        int port;
        QString shown;
        bool chooserOpen;
    };
    const Case cases[] = {
        {"no device", {}, {kNoAdapter}, 5, "COM5", false},
        {"only a built-in port", {"Communications Port (COM1)"}, {kNoAdapter}, 5, "COM5", false},
        {"one adapter on COM3",
         {"USB-SERIAL CH340 (COM3)"},
         {"端口检测成功，端口:COM3"},
         3,
         "COM3",
         false},
        {"one adapter on COM16",
         {"USB-SERIAL CH340 (COM16)"},
         {"端口检测成功，端口:COM16"},
         16,
         "COM16",
         false},
        {"one adapter on COM17",
         {"USB-SERIAL CH340 (COM17)"},
         {"端口:COM17端口超出范围，请修改端口为16之内"},
         5,
         "COM5",
         false},
        {"one adapter after a nameless device",
         {"", "USB-SERIAL CH340 (COM4)"},
         {"端口检测成功，端口:COM4"},
         4,
         "COM4",
         false},
        {"a malformed name is never the port",
         {"USB-SERIAL CH340 (COM)"},
         {kNoAdapter},
         5,
         "COM5",
         false},
        {"two adapters",
         {"USB-SERIAL CH340 (COM3)", "USB-SERIAL CH340 (COM7)"},
         {},
         5,
         "COM5",
         true},
    };
    for (const Case& c : cases) {
        // A new window for each row, since a chooser left open by one row would keep its old
        // entries in the next.
        openWindow();
        // Cleared after the window is up, so only messages from the detection are compared.
        sink.messages.clear();
        form->set_port(5);
        devices.setNames(c.names);
        runDetection();
        EXPECT_EQ(sink.texts(), c.messages) << c.what;
        for (const RecordingSink::Message& m : sink.messages)
            EXPECT_EQ(m.title, kWarningTitle) << c.what;
        EXPECT_EQ(port(), c.port) << c.what;
        EXPECT_EQ(shown(), c.shown) << c.what;
        // No chooser at all and a hidden one both count as not open; the null check has to come
        // first.
        EXPECT_EQ(chooser() != nullptr && chooser()->isVisible(), c.chooserOpen) << c.what;
    }
}

TEST_F(PortWindow, NoAdapterMessageCarriesWhatTheBusShows) {
    devices.setNames({});
    devices.diagnosis = {AdapterFinding::NoTty,
                         QStringLiteral("适配器被占用\r\nThe adapter is claimed")};
    // The expected text is the usual message, an empty line, then the diagnosis unchanged, in both
    // languages.
    runDetection();
    EXPECT_EQ(
        sink.texts(),
        QStringList{kNoAdapter + QStringLiteral("\r\n\r\n适配器被占用\r\nThe adapter is claimed")});
    // One adapter found: its own message alone.
    sink.messages.clear();
    // This test does not reset the diagnosis, so the second half shows that a successful detection
    // does not append it.
    devices.setAdapters({3});
    runDetection();
    EXPECT_EQ(sink.texts(), QStringList{QStringLiteral("端口检测成功，端口:COM3")});
}

TEST_F(PortWindow, ChooserOffersTwoAdaptersAndStaysOpen) {
    // The click returns with the chooser still on screen, so opening it must not block: a modal
    // exec() would hang the test here.
    detect({3, 7});
    ASSERT_NE(chooser(), nullptr);
    EXPECT_TRUE(chooser()->isVisible());
    EXPECT_EQ(chooser()->windowTitle(), QStringLiteral("端口选择"));
    EXPECT_EQ(chooser()->Option1(1)->text(), QStringLiteral("USB-SERIAL CH340 (COM3)"));
    EXPECT_EQ(chooser()->Option1(2)->text(), QStringLiteral("USB-SERIAL CH340 (COM7)"));
    for (int i = 1; i <= 2; ++i) EXPECT_TRUE(chooser()->Option1(i)->isVisible()) << i;
    for (int i = 3; i <= 5; ++i) EXPECT_TRUE(chooser()->Option1(i)->isHidden()) << i;
    // Nothing is chosen until the user picks.
    EXPECT_EQ(port(), 1);

    // A pick takes effect at once, without a confirming button, and leaves the chooser open, so
    // the user can change to another entry as the next click does.
    clickEntry(2);
    EXPECT_EQ(port(), 7);
    EXPECT_EQ(shown(), QStringLiteral("COM7"));
    ASSERT_NE(chooser(), nullptr);
    EXPECT_TRUE(chooser()->isVisible());

    clickEntry(1);
    EXPECT_EQ(port(), 3);
    EXPECT_EQ(shown(), QStringLiteral("COM3"));
    EXPECT_TRUE(sink.messages.empty());
}

TEST_F(PortWindow, PortsAboveSixteenAreShownButNotOffered) {
    detect({3, 20});
    EXPECT_EQ(chooser()->Option1(2)->text(),
              QStringLiteral("USB-SERIAL CH340 (COM20)  端口超范围"));
    EXPECT_FALSE(chooser()->Option1(2)->isEnabled());
    EXPECT_TRUE(chooser()->Option1(1)->isEnabled());
    // Clicking the disabled entry must change nothing: the port stays at the start value, COM1.
    clickEntry(2);
    EXPECT_EQ(port(), 1);
    EXPECT_EQ(shown(), QStringLiteral("COM1"));
}

TEST_F(PortWindow, FiveAdaptersFillEveryEntry) {
    // Five is the number of entries the chooser has. The ports are twice the entry number, so
    // entry 5 must give COM10 and an index taken for a port would show.
    detect({2, 4, 6, 8, 10});
    for (int i = 1; i <= 5; ++i) {
        EXPECT_TRUE(chooser()->Option1(i)->isVisible()) << i;
        EXPECT_EQ(chooser()->Option1(i)->text(),
                  QStringLiteral("USB-SERIAL CH340 (COM%1)").arg(2 * i))
            << i;
    }
    clickEntry(5);
    EXPECT_EQ(port(), 10);
}

TEST_F(PortWindow, MoreAdaptersThanTheTablesHold) {
    // Thirteen adapters meet a table of ten and a chooser of five: COM11 to COM13 are dropped on
    // detection, and COM6 to COM10 are held in the table without an entry to show them.
    detect({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13});
    EXPECT_EQ(form->detection().found_count, 10);
    // Element 0 holds the count and elements 1 to 10 the ports. Both checks expect 10, the first
    // as the number of ports, the second as COM10.
    EXPECT_EQ(chooser()->chooser_ports()[0], 10);
    EXPECT_EQ(chooser()->chooser_ports()[10], 10);
    for (int i = 1; i <= 5; ++i)
        EXPECT_EQ(chooser()->Option1(i)->text(), QStringLiteral("USB-SERIAL CH340 (COM%1)").arg(i));
    clickEntry(4);
    EXPECT_EQ(port(), 4);
}

TEST_F(PortWindow, AnOpenChooserComesToTheFrontWithItsEntries) {
    detect({3, 7});
    Form2* first = chooser();
    // The second detection finds three adapters, but the open chooser is the same object and keeps
    // COM3 and COM7. Entry 3 stays hidden, and entry 2 still gives 7 rather than the newly found
    // 5.
    detect({4, 5, 6});
    EXPECT_EQ(chooser(), first);
    EXPECT_TRUE(chooser()->isVisible());
    EXPECT_EQ(chooser()->Option1(1)->text(), QStringLiteral("USB-SERIAL CH340 (COM3)"));
    EXPECT_TRUE(chooser()->Option1(3)->isHidden());
    clickEntry(2);
    EXPECT_EQ(port(), 7);
}

// The window's table, filled from the list a detection found.
TEST(DetectionTable, ASecondDetectionOverwritesFromEntryOne) {
    // Reads entries 1 to found_count, the only part of the table that counts.
    const auto ports = [](const Detection& d) {
        std::vector<int> found;
        for (int i = 1; i <= d.found_count; ++i)
            found.push_back(d.found_ports[static_cast<size_t>(i)]);
        return found;
    };
    Detection d;
    recordDetection({3, 5, 7}, d);
    // After the first call entries 1 to 3 are 3, 5, 7 with count 3. This one writes 4 and 6 over
    // the first two and sets the count to 2, so the 7 in entry 3 remains but lies beyond the
    // count.
    recordDetection({4, 6}, d);
    EXPECT_EQ(ports(d), (std::vector<int>{4, 6}));
    EXPECT_EQ(d.found_ports[0], 0);  // entry 0 is never written
    // Older entries stay where they were and are never read.
    EXPECT_EQ(d.found_ports[3], 7);
}

TEST_F(PortWindow, ASecondDetectionWithFewerAdapters) {
    detect({3, 5, 7});
    EXPECT_TRUE(chooser()->Option1(3)->isVisible());
    // Needed before the next detection, because a chooser that is still open does not take new
    // entries.
    closeChooser();

    // A closed chooser loads afresh: only the new entries count.
    detect({4, 6});
    EXPECT_EQ(chooser()->chooser_ports()[0], 2);
    EXPECT_EQ(chooser()->Option1(1)->text(), QStringLiteral("USB-SERIAL CH340 (COM4)"));
    EXPECT_EQ(chooser()->Option1(2)->text(), QStringLiteral("USB-SERIAL CH340 (COM6)"));
    EXPECT_TRUE(chooser()->Option1(3)->isHidden());
    closeChooser();

    detect({9});
    // One message in all: the two detections before this one found several adapters, and those
    // open the chooser without a message.
    EXPECT_EQ(sink.texts(), QStringList{QStringLiteral("端口检测成功，端口:COM9")});
    EXPECT_EQ(port(), 9);
    EXPECT_EQ(chooser(), nullptr);
}

TEST_F(PortWindow, ClosingTheMainWindowClosesTheChooser) {
    detect({3, 7});
    // A QPointer turns null when its object is deleted. No deferred deletes are delivered in this
    // test, so the chooser must go as part of the window's own destruction.
    QPointer<Form2> open = chooser();
    form.reset();
    EXPECT_TRUE(open.isNull());
}

TEST_F(PortWindow, ChoosingFromThePortBoxSetsThePort) {
    chooseFromList(15);
    EXPECT_EQ(port(), 16);
    EXPECT_EQ(shown(), QStringLiteral("COM16"));
    // The entry the box shows already can be chosen again after another way set the port.
    form->set_port(4);
    chooseFromList(15);
    EXPECT_EQ(port(), 16);
    EXPECT_TRUE(sink.messages.empty());
}

// When typing ends the box shows the port the commands use: a port it offers is taken, anything
// else gives way to the current port again, and the box is marked with the reason in its tooltip
// (never a message box) until a port is taken.
TEST_F(PortWindow, ThePortBoxShowsThePortTheCommandsUse) {
    enum class End { Return, Enter, FocusOut };
    struct Case {
        QString typed;
        End end;
        int port;
        QString reason;  // what the tooltip says first; empty: not marked
    };
    // Case and surrounding blanks are forgiven. When two complaints fit, the range wins: "COM 17"
    // and "99" are reported as out of range, while "COM 12" and "7" get the corrected spelling. An
    // empty box returns to the current port without a mark.
    const Case cases[] = {
        {QStringLiteral("COM9"), End::Return, 9, {}},
        {QStringLiteral("com12"), End::Enter, 12, {}},
        {QStringLiteral(" COM16 "), End::FocusOut, 16, {}},
        {QStringLiteral("COM17"), End::Return, 3, QStringLiteral("“COM17”超出范围")},
        {QStringLiteral("COM23"), End::Return, 3, QStringLiteral("“COM23”超出范围")},
        {QStringLiteral("COM0"), End::Return, 3, QStringLiteral("“COM0”超出范围")},
        {QStringLiteral("COM-1"), End::Return, 3, QStringLiteral("“COM-1”超出范围")},
        {QStringLiteral("COM 12"), End::Return, 3,
         QStringLiteral("“COM 12”中间有空格：请写 COM12")},
        {QStringLiteral("COM 17"), End::FocusOut, 3, QStringLiteral("“COM 17”超出范围")},
        {QStringLiteral("7"), End::FocusOut, 3, QStringLiteral("“7”前面缺少 COM：请写 COM7")},
        {QStringLiteral("99"), End::Return, 3, QStringLiteral("“99”超出范围")},
        {QStringLiteral("COM"), End::FocusOut, 3, QStringLiteral("“COM”不是端口名")},
        {QStringLiteral("COM1x"), End::Return, 3, QStringLiteral("“COM1x”不是端口名")},
        {QStringLiteral("ttyUSB0"), End::Return, 3, QStringLiteral("“ttyUSB0”不是端口名")},
        {QString(), End::FocusOut, 3, {}},
    };
    form->activateWindow();
    // Focus changes and the end of editing depend on an active window, so the rest of the test
    // makes no sense without one.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    QLineEdit* edit = form->com_port()->lineEdit();
    const auto typeInBox = [&](const QString& text) {
        edit->setFocus();
        edit->selectAll();
        // The explicit Delete matters for the empty row, where keyClicks sends nothing and the old
        // text would otherwise stay. Real key events are used because setText does not count as
        // typing.
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        // Gives each row the same port to fall back on and removes the mark the row before may
        // have left.
        form->set_port(3);
        typeInBox(c.typed);
        switch (c.end) {
            case End::Return:
                QTest::keyClick(edit, Qt::Key_Return);
                break;
            case End::Enter:
                QTest::keyClick(edit, Qt::Key_Enter);
                break;
            case End::FocusOut:
                // Any other widget that takes the focus would do; the button is not pressed.
                form->driverInstructionsButton()->setFocus();
                break;
        }
        EXPECT_EQ(port(), c.port);
        // The box must show the normal spelling, not what was typed: "com12" becomes COM12, "
        // COM16 " loses its blanks, and a refused text gives way to COM3.
        EXPECT_EQ(shown(), comName(port()));
        const QString tip = form->com_port()->toolTip();
        EXPECT_EQ(fieldIsMarked(form->com_port()), !c.reason.isEmpty());
        if (c.reason.isEmpty()) {
            EXPECT_TRUE(tip.isEmpty()) << tip.toStdString();
            continue;
        }
        // The reason, the ports the box takes and the port still used; Chinese, then English.
        EXPECT_TRUE(tip.startsWith(c.reason)) << tip.toStdString();
        EXPECT_TRUE(tip.contains(QStringLiteral("；端口为 COM1..COM16，仍使用 COM3\r\n")))
            << tip.toStdString();
        EXPECT_TRUE(
            tip.endsWith(QStringLiteral("; the port is one of COM1..COM16, COM3 stays in use.")))
            << tip.toStdString();
    }

    // The mark stays while the user moves through the box without typing, and goes when a port
    // is taken: typed, chosen from the list, or set by the chooser.
    for (const int way : {0, 1, 2}) {
        SCOPED_TRACE(way);
        form->set_port(3);
        typeInBox(QStringLiteral("COM17"));
        QTest::keyClick(edit, Qt::Key_Return);
        // Leaves the box, enters it and leaves again without typing. The box shows COM3 by then, a
        // valid port, and ending the edit on it must not pass for taking a port.
        form->driverInstructionsButton()->setFocus();
        edit->setFocus();
        form->driverInstructionsButton()->setFocus();
        // Fatal, because the check that the mark goes away would prove nothing if it were already
        // gone.
        ASSERT_TRUE(fieldIsMarked(form->com_port()));
        if (way == 0) {
            typeInBox(QStringLiteral("COM5"));
            QTest::keyClick(edit, Qt::Key_Return);
        } else if (way == 1) {
            // Entry 4 counted from 0 is COM5, the port the other two ways set as well.
            chooseFromList(4);
        } else {
            form->set_port(5);
        }
        EXPECT_EQ(port(), 5);
        EXPECT_FALSE(fieldIsMarked(form->com_port()));
        EXPECT_TRUE(form->com_port()->toolTip().isEmpty());
    }

    // Choosing from the list after typing: the entry is the port.
    edit->setFocus();
    edit->selectAll();
    // The edit is not ended here, so the list is opened over unfinished text. Entry 6 is COM7, and
    // that choice must win over COM40.
    QTest::keyClicks(edit, QStringLiteral("COM40"));
    chooseFromList(6);
    EXPECT_EQ(port(), 7);
    EXPECT_EQ(shown(), QStringLiteral("COM7"));
    // An editable combo box can add typed text to its list; the count shows that no typed text
    // became an entry.
    EXPECT_EQ(form->com_port()->count(), 16);
    EXPECT_TRUE(sink.messages.empty());
}

TEST(Twips, ToPixelsAtTheLogicalResolution) {
    struct Case {
        int twips;
        qreal dpi;
        int pixels;
    };
    // A twip is 1/1440 inch, so pixels are twips * dpi / 1440: 6840 at 96 dpi gives 456. The last
    // row is the only one that does not divide evenly: 375 * 120 / 1440 is 31.25 and must give 31.
    const Case cases[] = {{1440, 96, 96},  {15, 96, 1},      {6840, 96, 456},
                          {3885, 96, 259}, {1440, 144, 144}, {375, 120, 31}};
    for (const Case& c : cases)
        EXPECT_EQ(twipsToPixels(c.twips, c.dpi), c.pixels) << c.twips << "@" << c.dpi;
}
