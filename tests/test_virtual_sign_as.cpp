// Trying the windows without a sign and without root: a tavlo-sign-sim registered for the user
// with --as COM7 is found by 自动读取端口号 and takes a download, through the real port map and
// the real device list, with no link under /dev. Nothing of it is left when the sign ends.
#include "glyph/font_substitutes.h"
#include "main_form_203.h"
#include "main_form_204.h"
#include "port/device_list.h"
#include "port/port_map.h"
#include "port/virtual_ports.h"
#include "recording_sink.h"
#include "scripted_dialogs.h"
#include "window_seams.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace tavlo;
using namespace tavlo::test;

namespace {

const QString kBinFolder = QStringLiteral(TAVLO_BIN_DIR);

class RegisteredSign : public ::testing::Test {
  protected:
    void SetUp() override {
        installFontSubstitutes();
        ASSERT_TRUE(runtime.isValid());
        QFile::setPermissions(runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                  QFileDevice::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
        for (const SerialDevice& d : SystemDeviceList().presentDevices()) {
            if (d.friendlyName.startsWith(QStringLiteral("USB-SERIAL CH340")))
                GTEST_SKIP() << "an adapter is plugged in here (" << d.devicePath.toStdString()
                             << "): detection would find two";
        }
    }
    void TearDown() override {
        stopSign();
        qunsetenv("XDG_RUNTIME_DIR");
    }

    // Starts the virtual sign registered as `port`; returns its pseudo-terminal.
    QString startSign(const QString& port) {
        sim.setProgram(kBinFolder + QStringLiteral("/tavlo-sign-sim"));
        sim.setArguments({QStringLiteral("--as"), port});
        sim.start();
        if (!sim.waitForStarted(5000) || !sim.waitForReadyRead(5000)) return {};
        return QString::fromLocal8Bit(sim.readLine()).trimmed();
    }
    void stopSign() {
        if (sim.state() == QProcess::NotRunning) return;
        sim.terminate();
        sim.waitForFinished(5000);
    }
    // The frames the sign logged, by the command each carried.
    int framesLogged(const QString& command) {
        log += sim.readAllStandardOutput();
        return static_cast<int>(log.count("\"command\":\"" + command.toLatin1() + "\""));
    }
    // The seams of a window that reaches ports as the program does.
    SharedFormSeams realPorts() {
        return SharedFormSeams{nullptr, nullptr,    &sink,   &clock,
                               &files,  &questions, &opener, kBinFolder};
    }

    QTemporaryDir runtime;
    QProcess sim;
    QByteArray log;
    RecordingSink sink;
    SettableClock clock;
    ScriptedFileDialog files;
    ScriptedQuestions questions;
    RecordingOpener opener;
};

TEST_F(RegisteredSign, BothWindowsFindItAndSendToIt) {
    using MakeForm = std::function<std::unique_ptr<SharedForm>(const SharedFormSeams&)>;
    const std::pair<const char*, MakeForm> editions[] = {
        {"Tavlo204", [](const SharedFormSeams& s) { return std::make_unique<MainForm204>(s); }},
        {"Tavlo203", [](const SharedFormSeams& s) { return std::make_unique<MainForm203>(s); }},
    };
    for (const auto& [name, make] : editions) {
        SCOPED_TRACE(name);
        log.clear();
        sink.messages.clear();
        const QString pty = startSign(QStringLiteral("COM7"));
        ASSERT_FALSE(pty.isEmpty()) << sim.readAllStandardError().toStdString();
        const QString registration = registeredVirtualPort(7);
        ASSERT_FALSE(registration.isEmpty());
        EXPECT_TRUE(registration.startsWith(runtime.path()));
        EXPECT_EQ(QFileInfo(registration).symLinkTarget(), pty);
        EXPECT_EQ(SystemPortMap().devicePath(7), registration);
        // Messages name the port the user chose, the registration after it.
        EXPECT_EQ(SystemPortMap().portLabel(7), QStringLiteral("COM7 (%1)").arg(registration));
        // Messages name the port the user chose, the registration after it.
        EXPECT_EQ(SystemPortMap().portLabel(7), QStringLiteral("COM7 (%1)").arg(registration));

        std::unique_ptr<SharedForm> form = make(realPorts());
        form->show();
        QTest::mouseClick(form->findPortButton(), Qt::LeftButton);
        ASSERT_EQ(sink.texts(), QStringList{QStringLiteral("端口检测成功，端口:COM7")});
        EXPECT_EQ(form->link().CommPort(), 7);
        EXPECT_EQ(form->com_port()->currentText(), QStringLiteral("COM7"));
        EXPECT_TRUE(form->link().portLabel().startsWith(QStringLiteral("COM7 (")));
        EXPECT_TRUE(form->link().portLabel().startsWith(QStringLiteral("COM7 (")));

        QTest::mouseClick(form->send(), Qt::LeftButton);
        ASSERT_EQ(sink.messages.size(), 2u);
        EXPECT_TRUE(sink.messages[1].text.startsWith(QStringLiteral("5个字符已下载完毕！")))
            << sink.messages[1].text.toStdString();
        for (int i = 0; i < 50 && framesLogged(QStringLiteral("download")) < 5; ++i)
            sim.waitForReadyRead(100);
        EXPECT_EQ(framesLogged(QStringLiteral("download")), 5);

        // The command-line tool reaches it by the same name.
        QProcess cli;
        cli.start(kBinFolder + QStringLiteral("/tavlo"),
                  {QStringLiteral("settings"), QStringLiteral("--port"), QStringLiteral("COM7")});
        ASSERT_TRUE(cli.waitForFinished(10000));
        EXPECT_EQ(cli.exitCode(), 0) << cli.readAllStandardError().toStdString();
        for (int i = 0; i < 50 && framesLogged(QStringLiteral("display-settings")) < 1; ++i)
            sim.waitForReadyRead(100);
        EXPECT_EQ(framesLogged(QStringLiteral("display-settings")), 1);

        // Nothing is left behind: the registration and its folder go with the sign.
        stopSign();
        EXPECT_EQ(sim.exitStatus(), QProcess::NormalExit);
        EXPECT_TRUE(registeredVirtualPort(7).isEmpty());
        EXPECT_FALSE(QFileInfo::exists(virtualPortFolder()));
        EXPECT_EQ(SystemPortMap().devicePath(7), QStringLiteral("/dev/ttyUSB6"));
    }
}

// A COM number another live sign holds is refused; a registration a killed sign left behind is
// replaced.
TEST_F(RegisteredSign, ATakenNumberIsRefusedAStaleOneReplaced) {
    ASSERT_FALSE(startSign(QStringLiteral("COM3")).isEmpty());
    QProcess second;
    second.start(kBinFolder + QStringLiteral("/tavlo-sign-sim"),
                 {QStringLiteral("--as"), QStringLiteral("COM3")});
    ASSERT_TRUE(second.waitForFinished(5000));
    EXPECT_EQ(second.exitCode(), 1);
    EXPECT_TRUE(second.readAllStandardError().contains("COM3 is taken"));
    EXPECT_FALSE(registeredVirtualPort(3).isEmpty());

    sim.kill();
    sim.waitForFinished(5000);
    // Its pseudo-terminal is gone: the link it left leads nowhere and counts for nothing.
    EXPECT_TRUE(registeredVirtualPort(3).isEmpty());
    const QString pty = startSign(QStringLiteral("COM3"));
    ASSERT_FALSE(pty.isEmpty()) << sim.readAllStandardError().toStdString();
    EXPECT_EQ(QFileInfo(registeredVirtualPort(3)).symLinkTarget(), pty);

    QProcess bad;
    bad.start(kBinFolder + QStringLiteral("/tavlo-sign-sim"),
              {QStringLiteral("--as"), QStringLiteral("COM17")});
    ASSERT_TRUE(bad.waitForFinished(5000));
    EXPECT_EQ(bad.exitCode(), 2);
    EXPECT_TRUE(bad.readAllStandardError().contains("COM17 is outside COM1..COM16"));
}

}  // namespace
