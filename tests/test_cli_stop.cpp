// The real tavlo program against a virtual sign: a line that stops taking data fails the
// command, and an interrupt stops it after the frame on its way.
#include "pty_sign.h"
#include "run_program.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QSerialPort>

#include <gtest/gtest.h>

#include <csignal>

using namespace tavlo;
using namespace tavlo::test;

namespace {

const QString kTavlo = QStringLiteral(TAVLO_BIN_DIR "/tavlo");
const QString kText = QStringLiteral("一二三四五六七八九十");

// Runs tavlo with `args`; `onFrame` runs in this process each time the sign applied a frame,
// with the program's process id.
ProgramResult runWithSign(PtySign& sign, const QStringList& args,
                          const std::function<void(qint64 pid)>& onFrame) {
    QProcess p;
    QObject::connect(&sign, &PtySign::frameApplied, &p, [&] {
        if (onFrame) onFrame(p.processId());
    });
    p.start(kTavlo, args);
    p.closeWriteChannel();
    QElapsedTimer t;
    t.start();
    while (p.state() != QProcess::NotRunning && t.elapsed() < 30000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        p.waitForFinished(5);
    }
    if (p.state() != QProcess::NotRunning) {
        p.kill();
        p.waitForFinished();
    }
    QCoreApplication::processEvents();
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

// Lines of progress: one per cell sent when stderr is not a terminal.
int progressLines(const QString& err) {
    return static_cast<int>(err.count(QStringLiteral("Characters are being downloaded")));
}

// The UUCP lock file of a device, where this system keeps them.
QString lockFileOf(const QString& device) {
    QString name = device;
    name.remove(0, QStringLiteral("/dev/").size());
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    return QStringLiteral("/var/lock/LCK..") + name;
}

// The next command gets the port: no lock file, flock or exclusive mark was left behind. (An
// open of our own would not tell: root opens a device in spite of its exclusive mark.)
void expectPortFree(PtySign& sign) {
    const ProgramResult next =
        runProgram(kTavlo, {"settings", "--port", sign.path(), "--speed", "10"});
    EXPECT_EQ(next.exitCode, 0) << next.err.toStdString();
}

}  // namespace

// send, settings and clock on a line that takes no data (after k frames): exit 1, no completion,
// the reason and the place on stderr, nothing reported sent that the sign did not read.
TEST(CliLine, StalledLineFailsTheCommand) {
    struct Case {
        const char* name;
        QStringList args;
        int takenFrames;
        QString place;
    };
    const Case cases[] = {
        {"send", {"send", kText}, 4, QStringLiteral("at character 5")},
        {"send, no frame taken", {"send", kText}, 0, QStringLiteral("at character 1")},
        {"settings", {"settings", "--speed", "12"}, 0, QString()},
        {"clock", {"clock", "--time", "2024-12-25 23:59:08"}, 0, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PtySign sign;
        if (c.takenFrames == 0) sign.holdLine(true);
        const ProgramResult r =
            runWithSign(sign, QStringList(c.args) << "--port" << sign.path(), [&](qint64) {
                if (static_cast<int>(sign.frames().size()) == c.takenFrames) sign.holdLine(true);
            });
        EXPECT_EQ(r.exitCode, 1) << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
        EXPECT_TRUE(r.err.contains(QStringLiteral("线路不接收数据"))) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QStringLiteral("the line does not take data")));
        if (!c.place.isEmpty()) {
            EXPECT_TRUE(r.err.contains(c.place)) << r.err.toStdString();
        }
        EXPECT_EQ(static_cast<int>(sign.frames().size()), c.takenFrames);
        EXPECT_EQ(progressLines(r.err), c.takenFrames);
        sign.holdLine(false);
    }
}

// SIGINT, SIGTERM or SIGHUP during a command: the frame on its way goes whole, "stopped at
// character N" (with its Chinese line) on stderr, the port, its lock file and its exclusive mark
// released (the next command gets the port), exit 130 / 143 / 129.
TEST(CliLine, InterruptStopsTheCommandAfterTheFrameOnItsWay) {
    struct Case {
        const char* name;
        QStringList args;
        int signal;
        int exitStatus;
        QString message;
        int frames;
    };
    const Case cases[] = {
        {"SIGINT during send",
         {"send", kText},
         SIGINT,
         130,
         QStringLiteral("已停止，已发送前 3 个字符\nStopped at character 3: the first 3 characters "
                        "were sent.\n"),
         3},
        {"SIGTERM during send",
         {"send", kText},
         SIGTERM,
         143,
         QStringLiteral("已停止，已发送前 3 个字符\nStopped at character 3: the first 3 characters "
                        "were sent.\n"),
         3},
        {"SIGHUP during send (the ssh session dropped)",
         {"send", kText},
         SIGHUP,
         129,
         QStringLiteral("已停止，已发送前 3 个字符\nStopped at character 3: the first 3 characters "
                        "were sent.\n"),
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PtySign sign;
        bool lockedWhileRunning = false;
        const ProgramResult r =
            runWithSign(sign, QStringList(c.args) << "--port" << sign.path(), [&](qint64 pid) {
                if (static_cast<int>(sign.frames().size()) != c.frames) return;
                lockedWhileRunning = QFileInfo::exists(lockFileOf(sign.path()));
                ::kill(static_cast<pid_t>(pid), c.signal);
            });
        EXPECT_EQ(r.exitCode, c.exitStatus) << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
        EXPECT_TRUE(r.err.endsWith(c.message)) << r.err.toStdString();
        EXPECT_EQ(static_cast<int>(sign.frames().size()), c.frames);
        EXPECT_EQ(sign.rejects().size(), 0u);  // no partial frame
        // Where the lock folder is writable the program held the port by a lock file; it is gone.
        if (lockedWhileRunning) {
            EXPECT_FALSE(QFileInfo::exists(lockFileOf(sign.path())));
        }
        QSerialPort probe(sign.path());
        EXPECT_TRUE(probe.open(QIODevice::ReadWrite));
        probe.close();
        expectPortFree(sign);
    }
}

// A command whose one frame reached the sign is done, however soon after it a stop comes: the
// completion, exit 0, and the next command gets the port.
TEST(CliLine, StopAfterTheOnlyFrameLeavesTheCommandDone) {
    const struct {
        const char* name;
        QStringList args;
        int signal;
        QString completion;
    } cases[] = {
        {"SIGINT during settings",
         {"settings", "--speed", "12"},
         SIGINT,
         QStringLiteral("显示设置完成。\nDisplay-setting is over.\n")},
        {"SIGTERM during clock",
         {"clock", "--time", "2024-12-25 23:59:08"},
         SIGTERM,
         QStringLiteral("时间校对完毕\nTime-correcting is over.\n")},
        {"SIGHUP during settings",
         {"settings", "--speed", "12"},
         SIGHUP,
         QStringLiteral("显示设置完成。\nDisplay-setting is over.\n")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PtySign sign;
        const ProgramResult r =
            runWithSign(sign, QStringList(c.args) << "--port" << sign.path(),
                        [&](qint64 pid) { ::kill(static_cast<pid_t>(pid), c.signal); });
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_EQ(r.out, c.completion);
        EXPECT_FALSE(r.err.contains(QStringLiteral("frames were sent"))) << r.err.toStdString();
        EXPECT_EQ(sign.frames().size(), 1u);
        expectPortFree(sign);
    }
}

// `tavlo send ... 2>&1 | head -c1`: the reader of the progress goes away at once; the download
// goes on to its end (the exit status says it was done) and the port is free afterwards.
TEST(CliLine, AClosedOutputPipeNeverEndsTheCommand) {
    PtySign sign;
    QProcess shell;
    shell.start(QStringLiteral("bash"),
                {QStringLiteral("-c"),
                 QStringLiteral("\"$0\" send --port \"$1\" \"$2\" 2>&1 | head -c1 >/dev/null; "
                                "exit \"${PIPESTATUS[0]}\""),
                 kTavlo, sign.path(), kText});
    shell.closeWriteChannel();
    QElapsedTimer t;
    t.start();
    while (shell.state() != QProcess::NotRunning && t.elapsed() < 30000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        shell.waitForFinished(5);
    }
    ASSERT_EQ(shell.state(), QProcess::NotRunning);
    QCoreApplication::processEvents();
    EXPECT_EQ(shell.exitCode(), 0) << shell.readAllStandardError().constData();
    EXPECT_EQ(static_cast<int>(sign.frames().size()), kText.size());
    EXPECT_EQ(sign.rejects().size(), 0u);
    expectPortFree(sign);
}
