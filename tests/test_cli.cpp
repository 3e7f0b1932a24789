#include "cli_args.h"
#include "pty_sign.h"
#include "run_program.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tavlo;
using namespace tavlo::test;

namespace {
const QString kTavlo = QStringLiteral(TAVLO_BIN_DIR "/tavlo");
}

TEST(CliArgs, Parsing) {
    EXPECT_EQ(cli::parsePort("COM3")->comNumber, 3);
    EXPECT_EQ(cli::parsePort("com12")->comNumber, 12);
    EXPECT_EQ(cli::parsePort("/dev/pts/4")->devicePath, QStringLiteral("/dev/pts/4"));
    EXPECT_FALSE(cli::parsePort("COM0"));
    EXPECT_FALSE(cli::parsePort("ttyUSB0"));
    EXPECT_FALSE(cli::parsePort(""));

    EXPECT_EQ(cli::parseSpeed("1"), 1);
    EXPECT_EQ(cli::parseSpeed("99"), 99);
    EXPECT_FALSE(cli::parseSpeed("0"));
    EXPECT_FALSE(cli::parseSpeed("100"));
    EXPECT_FALSE(cli::parseSpeed("fast"));

    EXPECT_TRUE(cli::parseLocalTime("2024-02-29 23:59:59"));
    EXPECT_FALSE(cli::parseLocalTime("2023-02-29 12:00:00"));
    EXPECT_FALSE(cli::parseLocalTime("2024-12-25 24:00:00"));
    EXPECT_FALSE(cli::parseLocalTime("2024-12-25T10:00:00"));
    EXPECT_FALSE(cli::parseLocalTime("25.12.2024 10:00:00"));
}

TEST(Cli, SettingsAndClockReachTheSign) {
    PtySign sign;
    const ProgramResult settings = runProgram(
        kTavlo, {"settings", "--port", sign.path(), "--speed", "42", "--clock-display", "off"});
    EXPECT_EQ(settings.exitCode, 0) << settings.err.toStdString();
    EXPECT_EQ(settings.out, QStringLiteral("显示设置完成。\nDisplay-setting is over.\n"));
    const ProgramResult clock =
        runProgram(kTavlo, {"clock", "--port", sign.path(), "--time", "2024-12-25 23:59:08"});
    EXPECT_EQ(clock.exitCode, 0) << clock.err.toStdString();
    EXPECT_EQ(clock.out, QStringLiteral("时间校对完毕\nTime-correcting is over.\n"));

    ASSERT_EQ(sign.frames().size(), 2u);
    EXPECT_EQ(sign.model().speed(), 42);
    EXPECT_FALSE(sign.model().clockShown());
    EXPECT_EQ(sign.model().clock().year, 2024);
    EXPECT_EQ(sign.model().clock().weekday, 3);
}

TEST(Cli, UsageErrorsSendNothing) {
    PtySign sign;
    const QStringList cases[] = {
        {"settings", "--port", sign.path(), "--speed", "0"},
        {"settings", "--port", sign.path(), "--speed", "100"},
        {"settings", "--port", sign.path(), "--clock-display", "maybe"},
        {"clock", "--port", sign.path(), "--time", "2024-13-01 00:00:00"},
        {"clock", "--port", sign.path(), "--time", "yesterday"},
        {"settings", "--port", "ttyUSB0"},
        {"settings", "--bogus"},
        {"fly"},
    };
    for (const QStringList& args : cases) {
        const ProgramResult r = runProgram(kTavlo, args);
        EXPECT_EQ(r.exitCode, 2) << args.join(' ').toStdString();
        EXPECT_FALSE(r.err.isEmpty()) << args.join(' ').toStdString();
    }
    EXPECT_EQ(sign.bytesReceived(), 0);
}

TEST(Cli, FailedCommandExitsOneWithTheMessageOnStderr) {
    const ProgramResult r = runProgram(kTavlo, {"settings", "--port", "/dev/tavlo-no-such-port"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, QStringLiteral("端口无效\n"));
    EXPECT_TRUE(r.out.isEmpty());
}

// The virtual sign can stand where the windows look for an adapter: a link it makes (and never
// over anything that exists) and takes away again when it stops.
TEST(SignSim, ReachableThroughALinkItRemovesOnExit) {
    QTemporaryDir dir;
    const QString link = QDir(dir.path()).filePath(QStringLiteral("ttyV0"));
    QProcess sim;
    sim.start(QStringLiteral(TAVLO_BIN_DIR "/tavlo-sign-sim"), {QStringLiteral("--link"), link});
    ASSERT_TRUE(sim.waitForReadyRead(5000));
    const QString pty = QString::fromLocal8Bit(sim.readLine().trimmed());
    EXPECT_EQ(QFileInfo(link).symLinkTarget(), pty);

    const ProgramResult settings = runProgram(kTavlo, {"settings", "--port", link, "--speed", "7"});
    EXPECT_EQ(settings.exitCode, 0) << settings.err.toStdString();
    const ProgramResult again =
        runProgram(QStringLiteral(TAVLO_BIN_DIR "/tavlo-sign-sim"), {"--link", link});
    EXPECT_EQ(again.exitCode, 1);  // the link exists: refused, nothing replaced
    EXPECT_EQ(QFileInfo(link).symLinkTarget(), pty);

    sim.terminate();
    ASSERT_TRUE(sim.waitForFinished(5000));
    EXPECT_TRUE(sim.readAllStandardOutput().contains("\"speed\":7"));
    EXPECT_FALSE(QFileInfo::exists(link) || QFileInfo(link).isSymLink());
}
