/*
 * Tests the tavlo command line at two levels: the parsers of ports, speeds and times are called
 * directly, while the other tests run the built programs as processes and judge them by exit
 * status, output and what a sign received. The receiving end is mostly a PtySign, whose path is
 * passed as --port. The tables of refusals share one sign and look at its byte count after the
 * loop, so a stray byte from one row fails the test. The port holder and the sign simulator run
 * under QProcess, because they must stay alive while tavlo runs against them.
 */
#include "cli_args.h"
#include "pty_sign.h"
#include "run_program.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tavlo;
using namespace tavlo::test;

namespace {
// TAVLO_BIN_DIR must expand to a string literal: the compiler joins it with "/tavlo" into the one
// literal QStringLiteral takes.
const QString kTavlo = QStringLiteral(TAVLO_BIN_DIR "/tavlo");
}

TEST(CliArgs, Parsing) {
    // The COM prefix is read in either case, and the number behind it may have more than one
    // digit.
    EXPECT_EQ(cli::parsePort("COM3")->comNumber, 3);
    EXPECT_EQ(cli::parsePort("com12")->comNumber, 12);
    EXPECT_EQ(cli::parsePort("/dev/pts/4")->devicePath, QStringLiteral("/dev/pts/4"));
    EXPECT_EQ(cli::parsePort("COM20")->comNumber, 20);  // /dev/ttyUSB19: beyond the windows
    // COM numbers start at 1, and a device needs its full path: a bare "ttyUSB0" is neither a COM
    // name nor a path.
    EXPECT_FALSE(cli::parsePort("COM0"));
    EXPECT_FALSE(cli::parsePort("ttyUSB0"));
    EXPECT_FALSE(cli::parsePort(""));

    // Both ends of the range 1..99 are accepted, and the first value beyond each end is refused.
    EXPECT_EQ(cli::parseSpeed("1"), 1);
    EXPECT_EQ(cli::parseSpeed("99"), 99);
    EXPECT_FALSE(cli::parseSpeed("0"));
    EXPECT_FALSE(cli::parseSpeed("100"));
    EXPECT_FALSE(cli::parseSpeed("fast"));

    // 2024 is a leap year and 2023 is not, so a parser that only checked for days 1 to 31 would
    // fail on the second line.
    EXPECT_TRUE(cli::parseLocalTime("2024-02-29 23:59:59"));
    EXPECT_FALSE(cli::parseLocalTime("2023-02-29 12:00:00"));
    // Hour 24 is refused: the midnight after 25 December has to be written as 00:00:00 of the
    // 26th.
    EXPECT_FALSE(cli::parseLocalTime("2024-12-25 24:00:00"));
    EXPECT_FALSE(cli::parseLocalTime("2024-12-25T10:00:00"));
    EXPECT_FALSE(cli::parseLocalTime("25.12.2024 10:00:00"));
}

TEST(Cli, SettingsAndClockReachTheSign) {
    // Two separate processes write to this one sign, so its model ends up holding the effect of
    // both commands.
    PtySign sign;
    const ProgramResult settings = runProgram(
        kTavlo, {"settings", "--port", sign.path(), "--speed", "42", "--clock-display", "off"});
    EXPECT_EQ(settings.exitCode, 0) << settings.err.toStdString();
    EXPECT_EQ(settings.out, QStringLiteral("显示设置完成。\nDisplay-setting is over.\n"));
    const ProgramResult clock =
        runProgram(kTavlo, {"clock", "--port", sign.path(), "--time", "2024-12-25 23:59:08"});
    EXPECT_EQ(clock.exitCode, 0) << clock.err.toStdString();
    EXPECT_EQ(clock.out, QStringLiteral("时间校对完毕\nTime-correcting is over.\n"));

    // Each of the two commands is a single frame. The model values below mean little unless both
    // arrived, hence the ASSERT.
    ASSERT_EQ(sign.frames().size(), 2u);
    EXPECT_EQ(sign.model().speed(), 42);
    EXPECT_FALSE(sign.model().clockShown());
    EXPECT_EQ(sign.model().clock().year, 2024);
    // The weekday is not on the command line and has to be derived from the date: 25 December 2024
    // is a Wednesday, day 3 when Monday is 1.
    EXPECT_EQ(sign.model().clock().weekday, 3);
}

// Every way a command line can end, run through the real program: the exit status the README
// gives, the words on stderr, and nothing sent unless it was done.
TEST(Cli, ExitStatusAndMessageOfEveryOutcome) {
    PtySign sign;
    QTemporaryDir dir;
    const QString text = QDir(dir.path()).filePath(QStringLiteral("t.txt"));
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("A");
    // Closed before tavlo starts, so that the buffered byte is on disk when the other process
    // reads the file.
    file.close();
    const QString port = sign.path();
    // A full path passes the port parser, so this fails when the port is looked for and ends in 1,
    // not in 2 as "ttyUSB0" does.
    const QString missing = QStringLiteral("/dev/tavlo-no-such-port");
    struct Case {
        QStringList args;
        int exitCode;
        QStringList onStderr;  // each must appear; "\n" separates the Chinese and English lines
    };
    // Most send and settings rows name the live sign's port, so a command that went ahead in spite
    // of its error would show up as received bytes. The row with 2041 characters is one past the
    // store: a full cell takes 32 bytes, and 2040 × 32 = 65 280 bytes fill it.
    const Case cases[] = {
        // 2: the command line itself is wrong; nothing is read or sent.
        {{}, 2, {"Usage: tavlo"}},
        {{"fly"}, 2, {"unknown command \"fly\""}},
        {{"settings", "--bogus"}, 2, {"bogus"}},
        {{"settings", "--port", "ttyUSB0"}, 2, {"--port takes COMn"}},
        {{"settings", "--port", "COM0"}, 2, {"COM0 is outside COM1 and up"}},
        {{"settings", "--port", port, "--speed", "0"},
         2,
         {"--speed takes a whole number from 1 to 99"}},
        {{"settings", "--port", port, "--speed", "100"}, 2, {"from 1 to 99"}},
        {{"settings", "--port", port, "--clock-display", "maybe"}, 2, {"on or off"}},
        {{"settings", "--port", port, "now"}, 2, {"settings takes no text"}},
        {{"clock", "--port", port, "--time", "2024-13-01 00:00:00"}, 2, {"--time takes"}},
        {{"send", "--port", port}, 2, {"either as one argument or with --file"}},
        {{"send", "--port", port, "--file", text, "A"},
         2,
         {"either as one argument or with --file"}},
        {{"send", "--port", port, "--size", "100000", "A"},
         2,
         {"--size: font size \"100000\" is outside 1..32767"}},
        {{"send", "--port", port, "--size", "0", "A"}, 2, {"is outside 1..32767"}},
        {{"send", "--port", port, "--size", "big", "A"},
         2,
         {"--size: font size \"big\" is not a whole number"}},
        {{"send", "--port", port, "--voffset", "17", "A"},
         2,
         {"--voffset: up-down offset \"17\" is outside -16..16"}},
        {{"render", "--png", "x.png", "--hoffset", "-99999999", "A"},
         2,
         {"--hoffset: left-right offset \"-99999999\" is outside -16..16"}},
        {{"send", "--port", port, "--glyphs", "magic", "A"}, 2, {"--glyphs takes system or files"}},
        {{"send", "--port", port, "--glyphs", "files", "--style", "楷体", "A"},
         2,
         {"--style takes"}},
        {{"render", "A"}, 2, {"render needs --png OUT"}},
        // 1: the command could not be done; the message says why, in both languages.
        {{"settings", "--port", missing},
         1,
         {"端口无效：" + missing + "\nThere is no port " + missing + ".\n"}},
        {{"send", "--port", port, "--file", "/nonexistent/t.txt"},
         1,
         {"无法打开文件 /nonexistent/t.txt：", "\nThe file /nonexistent/t.txt could not be read"}},
        {{"send", "--port", port, "--glyphs", "files", "--font-dir", "/nonexistent/fonts", "A"},
         1,
         {"找不到字体文件夹 /nonexistent/fonts\nThere is no font folder /nonexistent/fonts"}},
        {{"send", "--port", port, QString(2041, QChar(u'中'))},
         1,
         {"标牌只能存下前 2040 个字符", "\nThe command stopped"}},
        {{"render", "--png", "/nonexistent/dir/x.png", "A"}, 1, {"cannot write"}},
    };
    for (const Case& c : cases) {
        const ProgramResult r = runProgram(kTavlo, c.args);
        // Cut to 80 characters, or the row with 2041 characters would bury the stderr text that
        // explains a failure.
        const std::string what =
            c.args.join(' ').left(80).toStdString() + "\n" + r.err.toStdString();
        EXPECT_EQ(r.exitCode, c.exitCode) << what;
        for (const QString& words : c.onStderr) EXPECT_TRUE(r.err.contains(words)) << what;
        // Completions go to stdout, so a command that failed must leave it empty.
        EXPECT_TRUE(r.out.isEmpty()) << what;
    }
    // Must come before the successful send below, which puts bytes on the same sign.
    EXPECT_EQ(sign.bytesReceived(), 0);

    // 0: done, the completion on stdout.
    const ProgramResult done = runProgram(kTavlo, {"send", "--port", port, "--file", text});
    EXPECT_EQ(done.exitCode, 0) << done.err.toStdString();
    EXPECT_EQ(done.out, QStringLiteral("1个字符已下载完毕！\nCharacter-downloading is over.\n"));
    const ProgramResult help = runProgram(kTavlo, {"--help"});
    // Asking for help is a success on stdout, while the empty command line in the table gets its
    // usage text on stderr with status 2.
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.contains(QStringLiteral("Exit status")));
}

// Every argument is the command's own: an option Qt would take for itself (and abort on) is a
// usage error like any unknown option, and a text or font name that looks like one is used as
// given. Exit 0, 1 or 2 only; nothing reaches the port after a usage error.
TEST(Cli, QtsOwnOptionsAreTheCommandsArguments) {
    // Lies outside the 0..255 a process can exit with, so it cannot be mistaken for an expected
    // status.
    constexpr int kChecked = -2;
    PtySign sign;
    QTemporaryDir dir;
    // Never created here: it is the render row's target, and its absence at the end shows that
    // nothing was drawn.
    const QString png = QDir(dir.path()).filePath(QStringLiteral("out.png"));
    const struct {
        const char* name;
        QStringList args;
        int exitCode;  // kChecked: 0 or 1, as check finds the text (never a usage error)
    } cases[] = {
        {"platform before the text", {"check", "-platform", "x", "abc"}, 2},
        {"platform in a command without glyphs", {"settings", "-platform", "x"}, 2},
        // Read as the command's own --style (which system glyphs do not use), never as Qt's.
        {"style, which Qt reads too", {"check", "-style", "x", "abc"}, kChecked},
        {"style in a command without it", {"settings", "-style", "x"}, 2},
        {"reverse", {"check", "-reverse", "abc"}, 2},
        {"window geometry", {"check", "-qwindowgeometry", "1x1", "abc"}, 2},
        {"platform on a send", {"send", "--port", sign.path(), "-platform", "offscreen", "A"}, 2},
        {"platform on a render", {"render", "--png", png, "-platform", "offscreen", "A"}, 2},
        {"a font named like an option", {"check", "--font", "-platform", "abc"}, kChecked},
        {"a text that looks like an option, after --", {"check", "--", "-platform"}, kChecked},
        {"a text that looks like a style, after --", {"check", "--", "-style=fusion"}, kChecked},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ProgramResult r = runProgram(kTavlo, c.args);
        if (c.exitCode == kChecked) {
            // Either status will do, since the verdict on the text may depend on the fonts
            // installed. The Store line is the last one check prints, so it shows that the check
            // ran through.
            EXPECT_TRUE(r.exitCode == 0 || r.exitCode == 1) << r.exitCode << r.err.toStdString();
            EXPECT_TRUE(r.out.contains(QStringLiteral("Store: "))) << r.out.toStdString();
        } else {
            EXPECT_EQ(r.exitCode, c.exitCode) << r.err.toStdString();
        }
        if (c.exitCode == 2) {
            // The prefix shows that the command itself refused the option.
            EXPECT_TRUE(r.err.startsWith(QStringLiteral("tavlo: "))) << r.err.toStdString();
        }
    }
    EXPECT_EQ(sign.bytesReceived(), 0);
    EXPECT_FALSE(QFile::exists(png));
}

// "端口被占用" names the device and who holds it, with its English line, and sends nothing.
TEST(Cli, PortInUseSaysWhereAndWhy) {
    PtySign sign;
    const struct {
        const char* holder;
        QString why;
    } cases[] = {
        {"exclusive", QStringLiteral("another program has it open exclusively")},
        {"flock", QStringLiteral("another program holds an exclusive lock on it (flock)")},
        {"lockfile", QStringLiteral("holds its lock file /var/lock/LCK..")},
    };
    for (const auto& c : cases) {
        QProcess holder;
        // The port is held by another process, as it would be in use. The argument chooses the way
        // of holding it.
        holder.start(QStringLiteral(TAVLO_PORT_HOLDER),
                     {sign.path(), QString::fromLatin1(c.holder)});
        // The holder reports on its first line whether it has the port. Running tavlo before that
        // line would race with it.
        ASSERT_TRUE(holder.waitForReadyRead(5000)) << c.holder;
        const QByteArray first = holder.readLine().trimmed();
        // Writing the lock file needs rights the test user may lack, so this row alone may skip.
        // It comes last, when the other two have already run.
        if (first != "holding" && QByteArray(c.holder) == "lockfile") {
            GTEST_SKIP() << "cannot write a lock file here: " << first.constData();
        }
        ASSERT_EQ(first, QByteArray("holding")) << c.holder;

        const ProgramResult r = runProgram(kTavlo, {"settings", "--port", sign.path()});
        EXPECT_EQ(r.exitCode, 1) << c.holder;
        EXPECT_TRUE(r.err.startsWith(QStringLiteral("端口被占用：%1（").arg(sign.path())))
            << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QStringLiteral("\nThe port %1 is in use: ").arg(sign.path())))
            << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(c.why)) << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty());

        // The end of its input tells the holder to let go. Waiting for its exit keeps this hold
        // from overlapping the next row's.
        holder.closeWriteChannel();
        ASSERT_TRUE(holder.waitForFinished(5000));
    }
    EXPECT_EQ(sign.bytesReceived(), 0);
}

// The virtual sign can stand where the windows look for an adapter: a link it makes (and never
// over anything that exists) and takes away again when it stops.
TEST(SignSim, ReachableThroughALinkItRemovesOnExit) {
    QTemporaryDir dir;
    const QString link = QDir(dir.path()).filePath(QStringLiteral("ttyV0"));
    QProcess sim;
    sim.start(QStringLiteral(TAVLO_BIN_DIR "/tavlo-sign-sim"), {QStringLiteral("--link"), link});
    ASSERT_TRUE(sim.waitForReadyRead(5000));
    // The simulator's first line is the path of its pseudo-terminal. The link is checked straight
    // after it, so it must exist by the time that line is printed.
    const QString pty = QString::fromLocal8Bit(sim.readLine().trimmed());
    EXPECT_EQ(QFileInfo(link).symLinkTarget(), pty);

    // Speed 7 goes in through the link and is looked for again in what the simulator prints at its
    // end.
    const ProgramResult settings = runProgram(kTavlo, {"settings", "--port", link, "--speed", "7"});
    EXPECT_EQ(settings.exitCode, 0) << settings.err.toStdString();
    const ProgramResult again =
        runProgram(QStringLiteral(TAVLO_BIN_DIR "/tavlo-sign-sim"), {"--link", link});
    EXPECT_EQ(again.exitCode, 1);  // the link exists: refused, nothing replaced
    EXPECT_EQ(QFileInfo(link).symLinkTarget(), pty);

    // On Unix this is SIGTERM, which the simulator has to catch: it still has to remove the link
    // and print its state.
    sim.terminate();
    ASSERT_TRUE(sim.waitForFinished(5000));
    EXPECT_TRUE(sim.readAllStandardOutput().contains("\"speed\":7"));
    // Both checks are needed: exists() follows a link and is false once its target is gone, so a
    // link left dangling would be noticed by isSymLink() alone.
    EXPECT_FALSE(QFileInfo::exists(link) || QFileInfo(link).isSymLink());
}
