// The window part both editions share, on real widgets: start-up values, the clock line, the
// settings and clock commands against the virtual sign, text files through the text box, the
// instructions button and shut-down.
#include "bare_form.h"
#include "clock_line.h"
#include "file_dialog.h"
#include "form2.h"
#include "glyph/code_page.h"
#include "qt_translations.h"
#include "scripted_device_list.h"
#include "scripted_dialogs.h"
#include "ser2net_bridge.h"
#include "shared_form.h"
#include "sign_fixture.h"
#include "test_certificates.h"
#include "test_files.h"
#include "wait_until.h"
#include "window_fixture.h"
#include "window_seams.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTranslator>

#include <gtest/gtest.h>

using namespace tavlo;
using namespace tavlo::test;

namespace {

// Taking ints lets the callers write bytes above 0x7F, such as 0xCC, in a braced list; a list of
// char would reject them as narrowing where char is signed.
QByteArray bytes(std::initializer_list<int> values) {
    QByteArray out;
    for (int v : values) out.append(static_cast<char>(v));
    return out;
}

// Gives each test a freshly started form, a temporary folder of its own and a running virtual
// sign. The tests drive the form through its buttons and then read what reached the sign, the
// message sink or the folder.
class SharedWindow : public WindowFixture {
  protected:
    // The sign is started before the form that talks to it. The start-up steps are called one by
    // one because the tests rely on their results: filled lists, a running timer, the start text
    // in the clock line and a configured link. A timer's timeout needs the event loop, so a test
    // that reads the clock line first still finds the start text.
    void SetUp() override {
        startSign();
        form = std::make_unique<BareForm>(seams(folder.path()));
        form->fill_com_port();
        form->fill_display_speed();
        form->start_Timer1();
        form->show_start_time();
        form->start_serial_link();
        form->show();
    }

    QString file(const QString& name) const { return QDir(folder.path()).filePath(name); }
    // Opens `content` through the open button and returns what the text box then holds.
    QString openBytes(const QByteArray& content) {
        // Each call overwrites the same file, so a test may call this in a loop. The text is read
        // straight after the click, which requires opening a file to be finished when the click
        // returns.
        const QString path = file(QStringLiteral("in.txt"));
        writeFile(path, content);
        files.answers = {path};
        click(form->open());
        return form->Text1_text();
    }

    // Members are destroyed in reverse order, so the form goes first and its folder still exists
    // while it shuts down. Keep the folder declared above the form.
    QTemporaryDir folder;
    std::unique_ptr<SharedForm> form;
};

TEST_F(SharedWindow, StartsWithTheDefaults) {
    EXPECT_EQ(form->com_port()->currentText(), QStringLiteral("COM1"));
    // The number follows the entry shown in the list, COM1 giving 1. Start-up only configures the
    // link; the port stays closed until a command needs it.
    EXPECT_EQ(form->link().CommPort(), 1);
    EXPECT_EQ(form->link().Settings(), QStringLiteral("38400,N,8,1"));
    EXPECT_FALSE(form->link().PortOpen());
    // Entry i stands for speed i + 1, written with a leading space: index 0 is " 1", index 98 is "
    // 99", and the default " 10" sits at index 9.
    ASSERT_EQ(form->display_speed()->count(), 99);
    EXPECT_EQ(form->display_speed()->itemText(0), QStringLiteral(" 1"));
    EXPECT_EQ(form->display_speed()->itemText(98), QStringLiteral(" 99"));
    EXPECT_EQ(form->display_speed()->currentText(), QStringLiteral(" 10"));
    EXPECT_FALSE(form->display_speed()->isEditable());
    EXPECT_TRUE(form->clockShownBox()->isChecked());
    EXPECT_FALSE(form->digitPairsBox()->isChecked());
    EXPECT_TRUE(form->waiting()->text().isEmpty());
    EXPECT_EQ(form->waiting_bar()->value(), 0);
}

// Tab in the text box moves the focus on, as in every other field, and types nothing: a tab
// character would be a blank cell on the sign.
TEST_F(SharedWindow, TabLeavesTheTextBoxAndTypesNothing) {
    // A widget has keyboard focus only while its window is active, so without this wait the focus
    // checks below could fail for reasons that have nothing to do with Tab.
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    form->setText1(QStringLiteral("欢迎"));
    for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab}) {
        SCOPED_TRACE(key == Qt::Key_Tab ? "Tab" : "Shift+Tab");
        form->Text1()->setFocus();
        form->Text1()->moveCursor(QTextCursor::End);
        ASSERT_TRUE(form->Text1()->hasFocus());
        // Backtab is sent together with Shift, as a keyboard sends it.
        QTest::keyClick(form->Text1(), key,
                        key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
        EXPECT_EQ(form->Text1_text(), QStringLiteral("欢迎"));
        // Focus must land on another widget of this same window; a null focus widget would mean
        // that it was simply lost.
        QWidget* now = QApplication::focusWidget();
        ASSERT_NE(now, nullptr);
        EXPECT_NE(now, form->Text1());
        EXPECT_TRUE(form->isAncestorOf(now));
    }
}

TEST_F(SharedWindow, ClockLineGainsItsWeekdayAtTheFirstTickAndOverwritesTyping) {
    // The expected text is built from the scripted clock, not the system's, so the comparison
    // doesn't depend on when the test runs. The second argument asks for the weekday, which the
    // start text lacks.
    EXPECT_EQ(form->system_time()->text(), clockLineText(clock.time, false));
    EXPECT_FALSE(form->system_time()->text().contains(QStringLiteral("星期")));
    EXPECT_EQ(form->Timer1()->interval(), 1000);

    QTest::keyClicks(form->system_time(), QStringLiteral("typed"));
    // Waiting on the spy runs the event loop, which lets the timer fire. The limit of 3 s leaves
    // room for a late tick of the 1 s timer.
    QSignalSpy tick(form->Timer1(), &QTimer::timeout);
    ASSERT_TRUE(tick.wait(3000));
    EXPECT_EQ(form->system_time()->text(), clockLineText(clock.time, true));
    EXPECT_TRUE(form->system_time()->text().endsWith(QStringLiteral(" 星期三Wed.")));

    // Exactly midnight is the edge case: the line then holds no colon, so no time of day is shown,
    // only the rest of the text.
    clock.time = QDateTime(QDate(2024, 12, 26), QTime(0, 0, 0));
    ASSERT_TRUE(tick.wait(3000));
    EXPECT_EQ(form->system_time()->text(), clockLineText(clock.time, true));
    EXPECT_FALSE(form->system_time()->text().contains(QLatin1Char(':')));
}

TEST_F(SharedWindow, DisplaySettingsSendTheControlsAsTheyAre) {
    click(form->set_display());
    // Waiting for at least one frame and then asserting exactly one makes a surplus frame fail at
    // once with its count, where waiting for equality would run into the time limit.
    ASSERT_TRUE(waitUntil([&] { return sign->frames().size() >= 1u; }));
    ASSERT_EQ(sign->frames().size(), 1u);
    // Byte 4 counts the bytes after it, here 6. Then 0x0A is speed 10 and 0x02 means the clock is
    // shown. The last byte is the XOR of all bytes before it: 0xCC ^ 0x01 ^ 0x8C ^ 0x06 ^ 0x01 ^
    // 0x0A ^ 0x02 = 0x4E.
    EXPECT_EQ(sign->frames()[0].raw,
              bytes({0xCC, 0x00, 0x01, 0x8C, 0x06, 0x01, 0x0A, 0x02, 0x00, 0x00, 0x4E}));
    EXPECT_EQ(sink.texts(),
              QStringList{QStringLiteral("显示设置完成。\r\nDisplay-setting is over.")});
    EXPECT_EQ(sink.messages[0].title, kAppTitle);
    EXPECT_FALSE(form->link().PortOpen());

    // Index 0 is speed 1, so both values differ from the first frame: the speed byte becomes 0x01,
    // the clock byte 0x01 for hidden, and the check byte 0x46.
    form->display_speed()->setCurrentIndex(0);
    form->clockShownBox()->setChecked(false);
    click(form->set_display());
    ASSERT_TRUE(waitUntil([&] { return sign->frames().size() >= 2u; }));
    ASSERT_EQ(sign->frames().size(), 2u);
    EXPECT_EQ(sign->frames()[1].raw,
              bytes({0xCC, 0x00, 0x01, 0x8C, 0x06, 0x01, 0x01, 0x01, 0x00, 0x00, 0x46}));
    // The model shows that the sign also accepted and applied the frame, not merely that the bytes
    // arrived.
    EXPECT_EQ(sign->model().speed(), 1);
    EXPECT_FALSE(sign->model().clockShown());
}

TEST_F(SharedWindow, ClockSetSendsTheClocksTime) {
    click(form->check_time());
    ASSERT_TRUE(waitUntil([&] { return sign->frames().size() >= 1u; }));
    ASSERT_EQ(sign->frames().size(), 1u);
    // The time travels as decimal digits packed two to a byte: 0x24 0x12 0x25 is 2024-12-25, 0x23
    // 0x59 0x08 is 23:59:08, and 0x03 is Wednesday. The count byte 0x0A covers the ten bytes after
    // it, and 0xC7 is again the XOR of the rest.
    EXPECT_EQ(sign->frames()[0].raw, bytes({0xCC, 0x00, 0x01, 0x62, 0x0A, 0x24, 0x12, 0x25, 0x23,
                                            0x59, 0x08, 0x03, 0x00, 0x00, 0xC7}));
    EXPECT_EQ(sink.texts(),
              QStringList{QStringLiteral("时间校对完毕\r\nTime-correcting is over.")});
}

// A COM number that leads to a network sign (as a registration makes it lead): the window's
// commands go through the same link to the sign behind a real ser2net, and the outcome says how
// far the frames provably got.
TEST_F(SharedWindow, ACommandReachesASignOnTheNetworkThroughItsComNumber) {
    // A second virtual sign stands behind the bridge, while the fixture's own sign stays connected
    // as a witness: it must receive nothing.
    PtySign far;
    ASSERT_TRUE(far.isValid()) << far.error().toStdString();
    Ser2netBridge bridge;
    const quint16 port = freeLocalPort();
    ASSERT_TRUE(bridge.start(far.path(), {{QStringLiteral("tcp"), port}}))
        << bridge.error().toStdString();
    // The scripted port table maps COM12 to a network address; the form itself is given nothing
    // but the number.
    ports.paths[12] = QStringLiteral("tcp://127.0.0.1:%1").arg(port);
    form->com_port()->setCurrentText(QStringLiteral("COM12"));
    form->link().setCommPort(12);
    click(form->set_display());
    // The window's outcome and the far sign's frame arrive independently and in either order, so
    // the wait needs both.
    ASSERT_TRUE(waitUntil([&] { return !sink.messages.empty() && far.frames().size() == 1; }));
    EXPECT_EQ(far.frames()[0].raw,
              bytes({0xCC, 0x00, 0x01, 0x8C, 0x06, 0x01, 0x0A, 0x02, 0x00, 0x00, 0x4E}));
    EXPECT_EQ(sink.messages[0].title, kAppTitle);
    EXPECT_TRUE(sink.messages[0].text.contains(QStringLiteral("reached the converter")))
        << sink.messages[0].text.toStdString();
    EXPECT_TRUE(sign->frames().empty());
    EXPECT_FALSE(form->link().PortOpen());
}

// A COM number registered for a TLS sign that asks for a client certificate whose key is locked:
// the window connects with the registration's files and asks for the passphrase, once for the
// connection; declined, the command fails with the key named and sends nothing.
TEST_F(SharedWindow, ARegisteredTlsSignAsksForTheKeysPassphrase) {
    TestCertificates certs;
    ASSERT_TRUE(certs.make()) << certs.error().toStdString();
    PtySign far;
    ASSERT_TRUE(far.isValid()) << far.error().toStdString();
    Ser2netBridge bridge;
    const quint16 port = freeLocalPort();
    // With clientauth the server demands a certificate from the client, which forces the window to
    // load the locked key.
    const QString accepter = QStringLiteral("ssl(key=%1,cert=%2,clientauth),tcp")
                                 .arg(certs.path("server.key"), certs.path("server.crt"));
    ASSERT_TRUE(bridge.start(far.path(), {{accepter, port, certs.authdir()}}))
        << bridge.error().toStdString();
    ports.paths[13] = QStringLiteral("tls://localhost:%1").arg(port);
    ports.tls[13] = {certs.path("ca.crt"), certs.path("client.crt"),
                     certs.path("client_locked.key")};
    form->link().setCommPort(13);

    // No value stands for a user who declines the question; an empty passphrase would be an
    // answer.
    questions.passphraseAnswer = std::nullopt;
    click(form->set_display());
    ASSERT_TRUE(waitUntil([&] { return !sink.messages.empty(); }));
    EXPECT_EQ(sink.messages[0].title, kWarningTitle);
    EXPECT_TRUE(sink.messages[0].text.contains(QStringLiteral("client_locked.key")))
        << sink.messages[0].text.toStdString();
    // The list equals a single entry, which proves both that the right key was named and that the
    // question came only once.
    EXPECT_EQ(questions.keysAsked, QStringList{certs.path("client_locked.key")});

    // Without clearing, the message of the declined attempt would already satisfy half of the next
    // wait, and the checks below would read the old outcome.
    sink.messages.clear();
    questions.passphraseAnswer = QByteArray(TestCertificates::kPassphrase);
    click(form->set_display());
    ASSERT_TRUE(waitUntil([&] { return !sink.messages.empty() && far.frames().size() == 1; }));
    EXPECT_EQ(sink.messages[0].title, kAppTitle);
    EXPECT_FALSE(
        sink.messages[0].text.contains(QString::fromLatin1(TestCertificates::kPassphrase)));
    // The count runs over both attempts: one question for the declined connection and one for the
    // successful one.
    EXPECT_EQ(questions.keysAsked.size(), 2);
    EXPECT_FALSE(form->link().PortOpen());
}

TEST_F(SharedWindow, ACommandOnAMissingPortShowsItsSerialError) {
    form->link().setCommPort(2);
    click(form->set_display());
    // No wait is needed here: a port that can't be opened must be reported before the click
    // returns.
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0].title, kWarningTitle);
    EXPECT_TRUE(sign->frames().empty());
}

TEST_F(SharedWindow, OpenedFilesKeepTheirLinesInTheTextBox) {
    struct Case {
        const char* name;
        QByteArray content;
        QString text;
    };
    // A CR LF or a lone CR ends a line, a lone LF doesn't, and the end of the last line is
    // dropped. Only one is dropped: "a\r\n\r\n" holds the lines "a" and "", which are shown as
    // "a\r\n".
    const Case cases[] = {
        {"final CR LF", "a\r\nb\r\n", QStringLiteral("a\r\nb")},
        {"no final CR LF", "a\r\nb", QStringLiteral("a\r\nb")},
        {"CR alone ends a line", "a\rb\r", QStringLiteral("a\r\nb")},
        {"LF alone stays in its line", "a\nb\r\n", QStringLiteral("a\nb")},
        {"empty file", "", QString()},
        {"last line empty", "a\r\n\r\n", QStringLiteral("a\r\n")},
        {"GBK", toCodePage(QStringLiteral("欢迎光临！")), QStringLiteral("欢迎光临！")},
        {"UTF-8", QStringLiteral("欢迎光临！\r\n").toUtf8(), QStringLiteral("欢迎光临！")},
        // C2 A0 is GBK too: only the mark makes it UTF-8.
        {"no-break space kept", "\xEF\xBB\xBF" + QStringLiteral("a\u00A0b").toUtf8(),
         QStringLiteral("a\u00A0b")},
        {"GBK that is valid UTF-8 too", QByteArray::fromHex("d3aad2b5"), QStringLiteral("营业")},
    };
    for (const Case& c : cases) {
        // Text left from before makes an open that did nothing visible, above all for the empty
        // file, whose expected result is an empty box.
        form->setText1(QStringLiteral("old"));
        EXPECT_EQ(openBytes(c.content), c.text) << c.name;
    }
}

TEST_F(SharedWindow, LongFilesAreReadWhole) {
    for (int lines : {1000, 5000}) {
        QByteArray content;
        QStringList expected;
        for (int i = 1; i <= lines; ++i) {
            content += "line " + QByteArray::number(i) + "\r\n";
            expected << QStringLiteral("line %1").arg(i);
        }
        EXPECT_EQ(openBytes(content), expected.join(QStringLiteral("\r\n"))) << lines;
    }
}

TEST_F(SharedWindow, SavedTextReadsBackTheSame) {
    const QString path = file(QStringLiteral("out.txt"));
    for (const QString& text :
         {QStringLiteral("欢迎光临！\r\nA1"), QStringLiteral("a\r\n"), QStringLiteral("a\nb")}) {
        form->setText1(text);
        files.answers = {path};
        click(form->save());
        // Saving adds one CR LF and opening takes one away, which is why the round trip is exact.
        // The text "a\r\n" is stored as "a\r\n\r\n" and comes back as "a\r\n".
        EXPECT_EQ(readFile(path), toCodePage(text) + "\r\n");
        // The box is emptied so that the text compared below can only have come from the file.
        form->setText1(QString());
        files.answers = {path};
        click(form->open());
        EXPECT_EQ(form->Text1_text(), text);
    }
    EXPECT_TRUE(sink.messages.empty());
    EXPECT_EQ(files.lastFilter, CommonDialog::kFilter);
}

TEST_F(SharedWindow, CancelledDialogsChangeNothing) {
    const QString path = file(QStringLiteral("kept.txt"));
    writeFile(path, "kept\r\n");
    files.answers = {path};
    click(form->open());
    EXPECT_EQ(form->Text1_text(), QStringLiteral("kept"));

    form->setText1(QStringLiteral("changed"));
    // A null string is the scripted form of a cancelled dialog. The successful open above is
    // needed first, so that there is a chosen name to remember.
    files.answers = {QString()};
    click(form->save());
    EXPECT_EQ(readFile(path), QByteArray("kept\r\n"));
    files.answers = {QString()};
    click(form->open());
    EXPECT_EQ(form->Text1_text(), QStringLiteral("changed"));
    // The name chosen last is offered by both dialogs.
    EXPECT_EQ(files.offered.last(), path);
}

TEST_F(SharedWindow, AFailedSaveKeepsTheOldFileAndSaysSo) {
    // A folder where the file should be: nothing can replace it, and it stays as it was.
    const QString path = file(QStringLiteral("taken.txt"));
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("taken.txt")));
    // The file inside keeps the folder from being empty, so it can't be removed as an empty one to
    // make way, and its content shows afterwards that nothing was touched.
    writeFile(QDir(path).filePath(QStringLiteral("inside")), "old");
    form->setText1(QStringLiteral("new"));
    files.answers = {path};
    click(form->save());
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_TRUE(sink.messages[0].text.contains(QStringLiteral("无法保存")));
    EXPECT_EQ(readFile(QDir(path).filePath(QStringLiteral("inside"))), QByteArray("old"));
}

TEST_F(SharedWindow, InstructionsButtonOpensTheGuideBesideTheProgram) {
    click(form->driverInstructionsButton());
    // With the guide absent, the click must report its name and must not hand a path to the
    // opener.
    EXPECT_TRUE(opener.opened.isEmpty());
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_TRUE(sink.messages[0].text.contains(QStringLiteral("USB驱动安装说明.doc")));

    // The file appears while the form is already running, so the second click succeeds only if the
    // folder is looked at on each click and not once at start-up.
    writeFile(file(QStringLiteral("USB驱动安装说明.doc")), "doc");
    click(form->driverInstructionsButton());
    EXPECT_EQ(opener.opened, QStringList{file(QStringLiteral("USB驱动安装说明.doc"))});
}

TEST_F(SharedWindow, ExitClosesTheChooserAndReleasesTheLink) {
    devices.setAdapters({3, 5});
    click(form->findPortButton());
    ASSERT_NE(form->chooser(), nullptr);
    // A QPointer turns null when its object is deleted, so the check after the exit is valid
    // whether the chooser was destroyed or only hidden. A plain pointer could dangle.
    QPointer<Form2> chooser = form->chooser();
    // The port is opened by hand so that the exit has something to release; otherwise the
    // closed-port check below would pass without proving anything.
    form->link().setPortOpen(true);
    click(form->exit());
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(!chooser || !chooser->isVisible());
    EXPECT_FALSE(form->link().PortOpen());
    EXPECT_TRUE(form->pacer().closing());
}

}  // namespace

// Under a Chinese locale Qt's own parts speak Chinese too: the standard buttons of the questions
// and the file dialogs' labels. Where Qt has no translation nothing is installed.
TEST(QtTranslations, QtsOwnDialogsFollowTheUsersLocale) {
    // The translator must be installed before the dialogs are made, since they take their button
    // texts and labels when these are created.
    QTranslator* chinese = installQtTranslations(QLocale(QLocale::Chinese, QLocale::China));
    ASSERT_NE(chinese, nullptr) << "qt6-translations-l10n is not installed";
    QMessageBox question;
    EXPECT_EQ(question.addButton(QMessageBox::Cancel)->text(), QStringLiteral("取消"));
    EXPECT_TRUE(question.addButton(QMessageBox::Yes)->text().startsWith(QStringLiteral("是")));
    QFileDialog dialog;
    // A native dialog would bring the desktop's own labels; Qt's translations show only in Qt's
    // own dialog.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    EXPECT_EQ(dialog.labelText(QFileDialog::Reject), QStringLiteral("取消"));
    EXPECT_NE(dialog.labelText(QFileDialog::LookIn), QStringLiteral("Look in:"));
    // Deleting a QTranslator also removes it from the application, so the message box made next is
    // in English again and later tests aren't affected.
    delete chinese;
    QMessageBox english;
    EXPECT_EQ(english.addButton(QMessageBox::Cancel)->text(), QStringLiteral("Cancel"));
    EXPECT_EQ(installQtTranslations(QLocale(QLocale::English, QLocale::UnitedStates)), nullptr);
}
