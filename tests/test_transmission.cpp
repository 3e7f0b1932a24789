#include "port_holder_process.h"
#include "protocol/clock.h"
#include "protocol/commands.h"
#include "protocol/line_output.h"
#include "protocol/open_failure.h"
#include "protocol/serial_error.h"
#include "sign_fixture.h"

#include <QFile>
#include <QTimer>

#include <cerrno>

#include <sys/wait.h>
#include <unistd.h>

using namespace tavlo;
using namespace tavlo::test;

namespace {

// A command of `count` display-settings frames (speeds 1, 2, ...), calling `afterFrame` after
// each write.
CommandOutcome runFrames(CommandEnv env, int count,
                         const std::function<void(int)>& afterFrame = {}) {
    CommandSteps steps;
    steps.frames = [&](FrameWriter& out) {
        for (int i = 1; i <= count; ++i) {
            out.write(displaySettingsPacket({i, true}));
            if (afterFrame) afterFrame(i);
        }
    };
    steps.completion = [] { return QStringLiteral("done"); };
    steps.place = [] { return std::pair{QStringLiteral("第 2 帧"), QStringLiteral("at frame 2")}; };
    return runTransmission(env, steps);
}

}  // namespace

using Transmission = SignFixture;

TEST_F(Transmission, DisplaySettingsReachTheSign) {
    DisplaySettings controls{10, true};
    CommandEnv e = env();
    EXPECT_EQ(runDisplaySettings(e, [&] { return controls; }), CommandOutcome::Completed);
    ASSERT_TRUE(framesArrive(1));
    ASSERT_EQ(sign->frames().size(), 1u);
    EXPECT_EQ(sign->frames()[0].raw.toHex(' '), QByteArray("cc 00 01 8c 06 01 0a 02 00 00 4e"));
    EXPECT_EQ(sign->model().speed(), 10);
    EXPECT_TRUE(sign->model().clockShown());
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0].title, kAppTitle);
    EXPECT_EQ(sink.messages[0].text, QStringLiteral("显示设置完成。\r\nDisplay-setting is over."));
    EXPECT_FALSE(link->PortOpen());
}

TEST_F(Transmission, ClockSetCarriesTheLocalTime) {
    FixedClock clock(QDateTime(QDate(2024, 12, 25), QTime(23, 59, 8)));
    CommandEnv e = env();
    EXPECT_EQ(runClockSet(e, clock), CommandOutcome::Completed);
    ASSERT_TRUE(framesArrive(1));
    ASSERT_EQ(sign->frames().size(), 1u);
    EXPECT_EQ(sign->frames()[0].raw.toHex(' '),
              QByteArray("cc 00 01 62 0a 24 12 25 23 59 08 03 00 00 c7"));
    EXPECT_EQ(sink.texts(),
              QStringList{QStringLiteral("时间校对完毕\r\nTime-correcting is over.")});
}

TEST_F(Transmission, EachFrameIsFollowedByATenthOfASecond) {
    QElapsedTimer t;
    t.start();
    EXPECT_EQ(runFrames(env(), 3), CommandOutcome::Completed);
    EXPECT_GE(t.elapsed(), 300);
    ASSERT_TRUE(framesArrive(3));
    EXPECT_EQ(sign->frames().size(), 3u);
}

TEST_F(Transmission, MissingPortIsReportedAndNothingIsWritten) {
    link->setCommPort(9);  // maps to a path that does not exist
    EXPECT_EQ(runFrames(env(), 2), CommandOutcome::Failed);
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0].title, kWarningTitle);
    EXPECT_EQ(sink.messages[0].text, QStringLiteral("端口无效"));
    EXPECT_FALSE(link->PortOpen());
    quietPeriod();  // no byte arrives
    EXPECT_EQ(sign->bytesReceived(), 0);
}

// Every way another program holds a port means "in use": nothing is written, the other
// program's hold and line settings stay as they were, and once it lets go the port works. As
// root the device opens in spite of TIOCEXCL, so only asking the flag tells it is held.
TEST_F(Transmission, PortHeldByAnotherProgramIsInUseUntilItIsFreed) {
    for (const char* mode : {"qt", "exclusive", "flock", "lockfile"}) {
        SCOPED_TRACE(mode);
        PortHolderProcess holder(sign->path(), QString::fromLatin1(mode));
        if (!holder.holding() && QByteArray(mode) == "lockfile") {
            GTEST_SKIP() << "cannot write a lock file here: " << holder.firstLine().constData();
        }
        ASSERT_TRUE(holder.holding()) << holder.firstLine().constData();
        const QByteArray before = holder.state();
        const qint64 bytesBefore = sign->bytesReceived();
        const size_t framesBefore = sign->frames().size();

        sink.messages.clear();
        EXPECT_EQ(runFrames(env(), 1), CommandOutcome::Failed);
        EXPECT_EQ(sink.texts(), QStringList{QStringLiteral("端口被占用")});
        for (const auto& m : sink.messages) EXPECT_EQ(m.title, kWarningTitle);
        EXPECT_FALSE(link->PortOpen());
        quietPeriod();  // no byte arrives
        EXPECT_EQ(sign->bytesReceived(), bytesBefore);
        EXPECT_EQ(holder.state(), before);

        holder.release();
        sink.messages.clear();
        EXPECT_EQ(runFrames(env(), 1), CommandOutcome::Completed);
        EXPECT_TRUE(framesArrive(framesBefore + 1));
    }
}

// While a command runs, a program that asks the way pyserial's exclusive mode does finds the
// port taken; once the command closed the port, it is free for it.
TEST_F(Transmission, OtherProgramsFindThePortTakenWhileACommandRuns) {
    QByteArray during;
    EXPECT_EQ(runFrames(env(), 2,
                        [&](int i) {
                            if (i == 1)
                                during = PortHolderProcess(sign->path(), "flock").firstLine();
                        }),
              CommandOutcome::Completed);
    EXPECT_TRUE(during.startsWith("failed")) << during.constData();
    EXPECT_TRUE(PortHolderProcess(sign->path(), "flock").holding());
}

// A lock file left by a process that is gone is taken over, however young it is.
TEST_F(Transmission, StaleLockFileIsTakenOver) {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ASSERT_GT(child, 0);
    ::waitpid(child, nullptr, 0);
    QString name = sign->path().mid(5);
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    QFile lock(QStringLiteral("/var/lock/LCK..") + name);
    if (!lock.open(QIODevice::NewOnly | QIODevice::WriteOnly)) {
        GTEST_SKIP() << "cannot write a lock file here: " << lock.errorString().toStdString();
    }
    lock.write(QByteArray::number(child).rightJustified(10, ' ') + '\n');
    lock.close();

    EXPECT_EQ(runFrames(env(), 1), CommandOutcome::Completed)
        << sink.texts().join('|').toStdString();
    EXPECT_TRUE(framesArrive(1));
    EXPECT_EQ(sign->frames().size(), 1u);
    EXPECT_FALSE(lock.exists());
}

TEST_F(Transmission, FailureAfterTheOpenClosesTheLinkAndTheNextCommandWorks) {
    CommandSteps steps;
    steps.frames = [](FrameWriter& out) {
        out.write(displaySettingsPacket({1, true}));
        throw CommandError(QStringLiteral("字形无效"), QStringLiteral("bad glyph"));
    };
    steps.place = [] {
        return std::pair{QStringLiteral("第 2 个字符"), QStringLiteral("at character 2")};
    };
    CommandEnv e = env();
    EXPECT_EQ(runTransmission(e, steps), CommandOutcome::Failed);
    EXPECT_FALSE(link->PortOpen());
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0].title, kWarningTitle);
    EXPECT_EQ(sink.messages[0].text, QStringLiteral("命令已中止（第 2 个字符）：字形无效\r\nThe "
                                                    "command stopped at character 2: bad glyph"));

    sink.messages.clear();
    EXPECT_EQ(runFrames(env(), 1), CommandOutcome::Completed);
    EXPECT_EQ(sink.texts(), QStringList{QStringLiteral("done")});
}

TEST_F(Transmission, VanishedDeviceEndsTheCommandAndAReturningOneWorks) {
    const CommandOutcome outcome = runFrames(env(), 5, [&](int i) {
        if (i == 2) sign->vanish();
    });
    EXPECT_EQ(outcome, CommandOutcome::Failed);
    EXPECT_FALSE(link->PortOpen());
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0].title, kWarningTitle);
    EXPECT_TRUE(sink.messages[0].text.contains(QStringLiteral("设备已断开")))
        << sink.messages[0].text.toStdString();
    EXPECT_TRUE(sink.messages[0].text.contains(QStringLiteral("disconnected")));

    // The adapter comes back (here: a new line behind the same COM number).
    sign = std::make_unique<PtySign>();
    ports.paths[1] = sign->path();
    sink.messages.clear();
    EXPECT_EQ(runFrames(env(), 2), CommandOutcome::Completed);
    EXPECT_TRUE(framesArrive(2));
    EXPECT_EQ(sign->frames().size(), 2u);
}

TEST_F(Transmission, SecondCommandDuringAPacingWaitFindsThePortInUse) {
    CommandOutcome second = CommandOutcome::Completed;
    QTimer::singleShot(150, [&] { second = runFrames(env(), 1); });
    EXPECT_EQ(runFrames(env(), 4), CommandOutcome::Completed);
    EXPECT_EQ(second, CommandOutcome::Failed);
    EXPECT_EQ(sink.texts(), (QStringList{QStringLiteral("端口被占用"), QStringLiteral("done")}));
    ASSERT_TRUE(framesArrive(4));
    ASSERT_EQ(sign->frames().size(), 4u);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(static_cast<int>(sign->frames()[i].body[1]), i + 1);
}

TEST_F(Transmission, BytesFromTheSignAreDrainedAndChangeNothing) {
    sign->setAnswer(QByteArray("\x06\x06\x06", 3));
    QElapsedTimer t;
    t.start();
    std::vector<qint64> writtenAt;
    EXPECT_EQ(runFrames(env(), 4, [&](int) { writtenAt.push_back(t.elapsed()); }),
              CommandOutcome::Completed);
    ASSERT_TRUE(framesArrive(4));
    ASSERT_EQ(sign->frames().size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(sign->frames()[i].raw, displaySettingsPacket({i + 1, true}));
    }
    for (std::size_t i = 1; i < writtenAt.size(); ++i)
        EXPECT_GE(writtenAt[i] - writtenAt[i - 1], 100);
    EXPECT_EQ(link->RThreshold(), 1);

    // A receive event while open: the handler empties the buffer and leaves events on. The
    // receive handler was connected first, so when this one runs it has done its work.
    bool received = false;
    QObject::connect(link.get(), &SerialLink::OnComm, [&] { received = true; });
    link->setPortOpen(true);
    sign->sendToHost(QByteArray("hello"));
    ASSERT_TRUE(waitUntil([&] { return received; }));
    EXPECT_EQ(link->InBufferCount(), 0);
    EXPECT_EQ(link->RThreshold(), 1);
    // A receive notification with nothing waiting does nothing.
    handleComm(*link);
    EXPECT_EQ(link->InBufferCount(), 0);
    link->setPortOpen(false);
}

TEST_F(Transmission, ClosingTheProgramDuringACommandStopsItAndFreesThePort) {
    const CommandOutcome outcome = runFrames(env(), 10, [&](int i) {
        if (i == 2) QTimer::singleShot(20, [&] { pacer.requestClose(); });
    });
    EXPECT_EQ(outcome, CommandOutcome::Closing);
    EXPECT_FALSE(link->PortOpen());
    EXPECT_TRUE(sink.messages.empty());
    ASSERT_TRUE(framesArrive(2));
    // The close came in the gap after the second frame: nothing after it was written, and no
    // later frame is still on its way.
    quietPeriod();
    EXPECT_EQ(sign->frames().size(), 2u);
}

// Closing right after a write (as a command does after its last frame) first lets every queued
// byte leave: the sign gets all of them, though no event ran between the write and the close.
TEST_F(Transmission, ClosingRightAfterAWriteSendsEveryQueuedByte) {
    QByteArray frames;
    for (int i = 1; i <= 100; ++i) frames += displaySettingsPacket({i % 10 + 1, i % 2 == 0});
    link->setPortOpen(true);
    link->Output(frames);
    link->setPortOpen(false);
    EXPECT_FALSE(link->PortOpen());
    ASSERT_TRUE(waitUntil([&] { return sign->bytesReceived() >= frames.size(); }))
        << sign->bytesReceived() << " of " << frames.size() << " bytes reached the sign";
    EXPECT_EQ(sign->bytesReceived(), frames.size());
    ASSERT_EQ(sign->frames().size(), 100u);
    EXPECT_EQ(sign->frames().back().raw, displaySettingsPacket({1, true}));
}

// Bytes the sign sent while the link was closed (an answer to an old command, noise on the line)
// are not read as input once it opens: only what the sign sends after the open is.
TEST_F(Transmission, BytesSentBeforeTheOpenAreNotReadAfterIt) {
    SerialLink reader(ports);
    reader.applyStartValues();
    QByteArray read;
    QObject::connect(&reader, &SerialLink::OnComm, [&] { read += reader.Input(); });
    sign->sendToHost(QByteArray("stale"));
    // The stale bytes reach the host's end of the line; with the link closed nothing there
    // tells when they have, so they are given a fixed time.
    quietPeriod();
    reader.setPortOpen(true);
    sign->sendToHost(QByteArray("fresh"));
    EXPECT_TRUE(waitUntil([&] { return read.contains("fresh"); })) << read.constData();
    EXPECT_EQ(read, QByteArray("fresh"));
    reader.setPortOpen(false);
}

// A device that vanishes in the middle of a command closes the link at once, before the
// command writes again; the failure is reported once, and the next command opens the line.
TEST_F(Transmission, AVanishedDeviceClosesTheLinkAtOnce) {
    bool closedBeforeTheNextWrite = false;
    const CommandOutcome outcome = runFrames(env(), 5, [&](int i) {
        if (i != 2) return;
        sign->vanish();
        closedBeforeTheNextWrite = waitUntil([&] { return !link->PortOpen(); });
    });
    EXPECT_TRUE(closedBeforeTheNextWrite);
    EXPECT_EQ(outcome, CommandOutcome::Failed);
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_TRUE(sink.messages[0].text.contains(QStringLiteral("设备已断开")))
        << sink.messages[0].text.toStdString();

    // The same line, open again without any command: no stale "lost" report, no held port.
    sign = std::make_unique<PtySign>();
    ports.paths[1] = sign->path();
    link->setPortOpen(true);
    link->Output(displaySettingsPacket({3, true}));
    link->setPortOpen(false);
    sink.messages.clear();
    EXPECT_EQ(runFrames(env(), 1), CommandOutcome::Completed);
    EXPECT_EQ(sink.texts(), QStringList{QStringLiteral("done")});
    EXPECT_TRUE(framesArrive(2));
    EXPECT_EQ(sign->frames().size(), 2u);
}

// Closing the window in the middle of a pacing wait ends that wait at once: the command stops
// without the event loop running on for the rest of the gap.
TEST_F(Transmission, ClosingDuringAPacingWaitEndsItAtOnce) {
    QObject context;
    QTimer afterClose;
    afterClose.setSingleShot(true);
    bool loopRanOnAfterClose = false;
    QObject::connect(&afterClose, &QTimer::timeout, [&] { loopRanOnAfterClose = true; });
    const CommandOutcome outcome = runFrames(env(), 10, [&](int i) {
        if (i != 2) return;
        // Ten milliseconds into the wait of a hundred before the third frame, the window closes;
        // a wait that went on to its end would let the probe fire 40 ms later.
        QTimer::singleShot(10, &context, [&] {
            pacer.requestClose();
            afterClose.start(40);
        });
    });
    EXPECT_EQ(outcome, CommandOutcome::Closing);
    EXPECT_FALSE(loopRanOnAfterClose);
    EXPECT_FALSE(link->PortOpen());
    ASSERT_TRUE(framesArrive(2));
    // The close came in the gap before the third frame: nothing after it was written, and no
    // later frame is still on its way.
    quietPeriod();
    EXPECT_EQ(sign->frames().size(), 2u);
}

// Stop (the button, Esc, a signal) in the middle of a pacing wait ends that wait at once too:
// the command stops then, not when the rest of the gap has run out.
TEST_F(Transmission, StopDuringAPacingWaitEndsItAtOnce) {
    QObject context;
    QTimer afterStop;
    afterStop.setSingleShot(true);
    bool loopRanOnAfterStop = false;
    QObject::connect(&afterStop, &QTimer::timeout, [&] { loopRanOnAfterStop = true; });
    const CommandOutcome outcome = runFrames(env(), 10, [&](int i) {
        if (i != 2) return;
        // Ten milliseconds into the gap of a hundred after the second frame; a wait that went
        // on to its end would let the probe fire 40 ms later.
        QTimer::singleShot(10, &context, [&] {
            pacer.requestStop();
            afterStop.start(40);
        });
    });
    EXPECT_EQ(outcome, CommandOutcome::Stopped);
    EXPECT_FALSE(loopRanOnAfterStop);
    EXPECT_FALSE(link->PortOpen());
    ASSERT_TRUE(framesArrive(2));
    quietPeriod();  // and no third one is on its way
    EXPECT_EQ(sign->frames().size(), 2u);
}

// A command started inside another one's wait (a second click on Send after Stop) fails at its
// open and leaves the first one's stop request standing: the first still stops at its frame
// boundary, and the stop concerns no command after it.
TEST_F(Transmission, ACommandStartedAfterStopInsideTheWaitLeavesTheStopStanding) {
    CommandOutcome second = CommandOutcome::Completed;
    const CommandOutcome first = runFrames(env(), 6, [&](int i) {
        if (i != 2) return;
        QTimer::singleShot(10, [&] {
            pacer.requestStop();
            second = runFrames(env(), 1);
        });
    });
    EXPECT_EQ(second, CommandOutcome::Failed);
    EXPECT_EQ(first, CommandOutcome::Stopped);
    ASSERT_EQ(sink.messages.size(), 2u);
    EXPECT_EQ(sink.messages[0].text, QStringLiteral("端口被占用"));
    EXPECT_EQ(sink.messages[1].text, stoppedAfterFramesMessage(2));
    ASSERT_TRUE(framesArrive(2));
    quietPeriod();  // and no third one is on its way
    EXPECT_EQ(sign->frames().size(), 2u);
    sink.messages.clear();
    EXPECT_EQ(runFrames(env(), 1), CommandOutcome::Completed);
}

// Every running wait ends when the window closes, nested ones too (a second handler pacing
// inside the first), however long each was asked to last.
TEST(Pacer, ClosingEndsEveryRunningWait) {
    Pacer pacer;
    QObject context;
    QTimer afterClose;
    afterClose.setSingleShot(true);
    bool loopRanOnAfterClose = false;
    QObject::connect(&afterClose, &QTimer::timeout, [&] { loopRanOnAfterClose = true; });
    bool innerResult = true;
    QTimer::singleShot(10, &context, [&] {
        QTimer::singleShot(10, &context, [&] {
            pacer.requestClose();
            afterClose.start(500);
        });
        innerResult = pacer.wait(5000);
    });
    EXPECT_FALSE(pacer.wait(5000));
    EXPECT_FALSE(innerResult);
    EXPECT_FALSE(loopRanOnAfterClose);
    EXPECT_FALSE(pacer.wait(5000)) << "a wait after the close returns at once";
}

TEST(SerialLink, StartValues) {
    ScriptedPortMap ports;
    SerialLink link(ports);
    link.applyStartValues();
    EXPECT_EQ(link.CommPort(), 1);
    EXPECT_EQ(link.Settings(), QStringLiteral("38400,N,8,1"));
    EXPECT_EQ(link.InputMode(), 1);
    EXPECT_EQ(link.InputLen(), 0);
    EXPECT_EQ(link.InBufferSize(), 1024);
    EXPECT_EQ(link.OutBufferSize(), 512);
    EXPECT_EQ(link.SThreshold(), 0);
    EXPECT_EQ(link.RThreshold(), 1);
    EXPECT_EQ(link.InBufferCount(), 0);
    EXPECT_EQ(link.OutBufferCount(), 0);
    EXPECT_FALSE(link.PortOpen());
}

TEST(SerialLink, RefusedSettingsAndClosedDevice) {
    PtySign sign;
    ScriptedPortMap ports;
    ports.paths[1] = sign.path();
    SerialLink link(ports);
    link.applyStartValues();
    link.setSettings(QStringLiteral("38400,Q,8,1"));
    try {
        link.setPortOpen(true);
        FAIL() << "opened with bad settings";
    } catch (const SerialError& e) {
        EXPECT_EQ(e.number(), serial_error::kSettingsRefused);
    }
    EXPECT_FALSE(link.PortOpen());
    try {
        link.Output("x");
        FAIL() << "wrote to a closed link";
    } catch (const SerialError& e) {
        EXPECT_EQ(e.number(), serial_error::kDeviceNotOpen);
    }
}

// The line's settings are read once, at the open: the frames' time bound takes the rate the line
// was opened at, whatever the Settings text says meanwhile.
TEST(SerialLink, TheLineRateIsTheOneItWasOpenedAt) {
    PtySign sign;
    ASSERT_TRUE(sign.isValid()) << sign.error().toStdString();
    ScriptedPortMap ports;
    ports.paths[1] = sign.path();
    SerialLink link(ports);
    link.applyStartValues();
    EXPECT_EQ(link.openBaudRate(), 0);
    link.setSettings(QStringLiteral("9600,N,8,1"));
    link.setPortOpen(true);
    EXPECT_EQ(link.openBaudRate(), 9600);
    link.setSettings(QStringLiteral("4800,N,8,1"));
    EXPECT_EQ(link.openBaudRate(), 9600);
    link.setPortOpen(false);
    link.setPortOpen(true);
    EXPECT_EQ(link.openBaudRate(), 4800);
    link.setPortOpen(false);
}

TEST(SerialLink, AModelsLineAsASetting) {
    EXPECT_EQ(lineSettingsText(kSignGeometry), QStringLiteral("38400,N,8,1"));
    constexpr SignGeometry kOther{.baudRate = 9600, .dataBits = 7, .parity = 'E', .stopBits = 2};
    EXPECT_EQ(lineSettingsText(kOther), QStringLiteral("9600,E,7,2"));
    LineSettings read;
    ASSERT_TRUE(parseLineSettings(lineSettingsText(kOther), &read));
    EXPECT_EQ(read.baudRate, 9600);
    EXPECT_EQ(read.dataBits, QSerialPort::Data7);
    EXPECT_EQ(read.parity, QSerialPort::EvenParity);
    EXPECT_EQ(read.stopBits, QSerialPort::TwoStop);
}

// The line below the control's properties: a device opened by its path, written, read, closed.
TEST(SerialLine, OpenWriteReadCloseByPath) {
    PtySign sign;
    ASSERT_TRUE(sign.isValid()) << sign.error().toStdString();
    SerialLine line;
    LineSettings settings;
    ASSERT_TRUE(parseLineSettings(QStringLiteral("38400,N,8,1"), &settings));
    line.open(sign.path(), settings);
    EXPECT_TRUE(line.isOpen());
    EXPECT_EQ(line.devicePath(), sign.path());
    // A second open of an open line is "in use", and the first stays open.
    EXPECT_THROW(line.open(sign.path(), settings), SerialError);
    EXPECT_TRUE(line.isOpen());

    line.write(displaySettingsPacket({7, false}));
    ASSERT_TRUE(waitUntil([&] { return !sign.frames().empty(); }));
    ASSERT_EQ(sign.frames().size(), 1u);
    EXPECT_EQ(sign.model().speed(), 7);

    sign.sendToHost(QByteArrayLiteral("\x01\x02"));
    EXPECT_TRUE(waitUntil([&] { return line.bytesReceived() >= 2; }));
    EXPECT_EQ(line.takeReceived(), QByteArrayLiteral("\x01\x02"));
    EXPECT_EQ(line.bytesReceived(), 0);

    line.close();
    EXPECT_FALSE(line.isOpen());
    try {
        line.write("x");
        FAIL() << "wrote to a closed line";
    } catch (const SerialError& e) {
        EXPECT_EQ(e.number(), serial_error::kDeviceNotOpen);
    }
    // A path that names no device.
    try {
        line.open(sign.path() + QStringLiteral("-gone"), settings);
        FAIL() << "opened a missing device";
    } catch (const SerialError& e) {
        EXPECT_EQ(e.number(), serial_error::kNoSuchPort);
    }
}

// A link made for one device path opens that device whatever its CommPort says, as the CLI's
// link does for --port /dev/...
TEST(SerialLink, MadeForADevicePathOpensItWhateverTheCommPort) {
    PtySign sign;
    ASSERT_TRUE(sign.isValid()) << sign.error().toStdString();
    SerialLink link(sign.path());
    link.applyStartValues();
    std::size_t sent = 0;
    for (const int port : {1, 9}) {
        link.setCommPort(port);
        EXPECT_EQ(link.devicePath(), sign.path());
        link.setPortOpen(true);
        link.Output(displaySettingsPacket({port, true}));
        ++sent;
        ASSERT_TRUE(waitUntil([&] { return sign.frames().size() >= sent; }));
        link.setPortOpen(false);
        EXPECT_EQ(sign.model().speed(), port);
    }
}

TEST(SerialErrorMessages, FixedTextsAndOwnFailures) {
    EXPECT_EQ(serialErrorMessage(SerialError(8002, "x")), QStringLiteral("端口无效"));
    EXPECT_EQ(serialErrorMessage(SerialError(8005, "x")), QStringLiteral("端口被占用"));
    EXPECT_EQ(serialErrorMessage(SerialError(8012, "x")), QStringLiteral("设备没有打开"));
    EXPECT_EQ(serialErrorMessage(SerialError(8015, "x")), QStringLiteral("不能设置端口状态"));
    const QString noPermission =
        serialErrorMessage(SerialError(serial_error::kNoPermission, "/dev/ttyUSB0"));
    EXPECT_TRUE(noPermission.contains(QStringLiteral("/dev/ttyUSB0")));
    EXPECT_TRUE(noPermission.contains(QStringLiteral("dialout")));
    EXPECT_FALSE(noPermission.contains(QStringLiteral("端口被占用")));
    const QString other = serialErrorMessage(SerialError(serial_error::kWriteFailed, "EIO"),
                                             "第 3 个字符", "at character 3");
    EXPECT_TRUE(other.startsWith(QStringLiteral("命令已中止（第 3 个字符）")));
    EXPECT_TRUE(other.contains(QStringLiteral("\r\nThe command stopped at character 3")));
}

// A system's reason (a vanished adapter, a refused write) reaches each line of the message in
// that line's language.
TEST(SerialErrorMessages, ASystemReasonTakesEachLinesLanguage) {
    for (const int number : {serial_error::kDeviceLost, serial_error::kWriteFailed}) {
        SCOPED_TRACE(number);
        const QString message = serialErrorMessage(SerialError(
            number, "Input/output error", QStringLiteral("输入/输出错误"), "Input/output error"));
        const QStringList lines = message.split(QStringLiteral("\r\n"));
        ASSERT_EQ(lines.size(), 2) << message.toStdString();
        EXPECT_TRUE(lines[0].contains(QStringLiteral("（输入/输出错误）")))
            << message.toStdString();
        EXPECT_TRUE(lines[1].contains(QStringLiteral("(Input/output error)")))
            << message.toStdString();
    }
}

// Qt's open errors as the user reads them. Qt says PermissionError for a port another program
// holds and for one this user may not open; only the access check tells them apart, and as root
// every access is granted, so the check is scripted here.
TEST(SerialOpenFailure, EachRefusalGetsItsMessage) {
    const QString path = QStringLiteral("/dev/ttyUSB0");
    const QString noPermission = QStringLiteral(
        "没有权限打开端口 /dev/ttyUSB0。请把当前用户加入 dialout 组"
        "（sudo usermod -aG dialout $USER），然后注销并重新登录。\r\n"
        "No permission to open /dev/ttyUSB0. Add your user to the dialout group "
        "(sudo usermod -aG dialout $USER), then log out and in again.");
    struct Case {
        QSerialPort::SerialPortError error;
        bool userMayOpen;
        int number;
        QString message;
    };
    const Case cases[] = {
        {QSerialPort::PermissionError, false, serial_error::kNoPermission, noPermission},
        {QSerialPort::PermissionError, true, serial_error::kPortInUse,
         QStringLiteral("端口被占用")},
        {QSerialPort::OpenError, true, serial_error::kPortInUse, QStringLiteral("端口被占用")},
        {QSerialPort::DeviceNotFoundError, true, serial_error::kNoSuchPort,
         QStringLiteral("端口无效")},
        {QSerialPort::UnknownError, true, serial_error::kOpenFailed,
         QStringLiteral("命令已中止：串口错误 8103（/dev/ttyUSB0: odd）\r\n"
                        "The command stopped: serial error 8103 (/dev/ttyUSB0: odd)")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.error << " " << c.userMayOpen);
        QStringList asked;
        const SerialError e =
            openFailure(c.error, path, QStringLiteral("odd"), [&](const QString& device) {
                asked << device;
                return PortAccess{c.userMayOpen};
            });
        EXPECT_EQ(e.number(), c.number);
        EXPECT_EQ(serialErrorMessage(e), c.message);
        // Only a permission error needs the question; it is asked about the refused device.
        EXPECT_EQ(asked,
                  c.error == QSerialPort::PermissionError ? QStringList{path} : QStringList{});
    }
}

// The same refusal from a real device this user may not open (a line whose rights were taken).
TEST_F(Transmission, ADeviceTheUserMayNotOpenGetsTheNoPermissionMessage) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root opens a device whatever its rights, so the refusal cannot happen; "
                        "SerialOpenFailure.EachRefusalGetsItsMessage covers the message";
    }
    ASSERT_TRUE(QFile::setPermissions(sign->path(), QFileDevice::Permissions()));
    EXPECT_EQ(runFrames(env(), 1), CommandOutcome::Failed);
    EXPECT_EQ(
        sink.texts(),
        QStringList{serialErrorMessage(SerialError(serial_error::kNoPermission, sign->path()))});
    EXPECT_TRUE(sink.texts().value(0).contains(QStringLiteral("dialout")));
    EXPECT_FALSE(link->PortOpen());
    quietPeriod();  // no byte arrives
    EXPECT_EQ(sign->bytesReceived(), 0);
}

// An unplugged adapter's tty is hung up: every terminal call then fails with ENOTTY, and the
// user reads that the device was disconnected, on the port they chose, not the system's
// "Inappropriate ioctl for device".
TEST(LostDevice, AGoneDevicesErrorsSayItWasDisconnected) {
    struct Row {
        const char* name;
        int code;
        bool gone;
    };
    for (const Row& row :
         {Row{"ENOTTY", ENOTTY, true}, Row{"EIO", EIO, true}, Row{"ENODEV", ENODEV, true},
          Row{"ENXIO", ENXIO, true}, Row{"EACCES", EACCES, false}, Row{"EAGAIN", EAGAIN, false}}) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(meansDeviceGone(row.code), row.gone);
    }
    EXPECT_EQ(serialErrorMessage(SerialError(serial_error::kDeviceLost, QStringLiteral("COM7"))),
              QStringLiteral("命令已中止：COM7 上的设备已断开，端口已关闭\r\n"
                             "The command stopped: the device on COM7 was disconnected; the port "
                             "is closed"));
}

// A device that vanished mid-download is named by the port the command was given, never by the
// system's words for a hung-up terminal.
TEST_F(Transmission, AVanishedDeviceIsNamedByItsPort) {
    runFrames(env(), 3, [&](int i) {
        if (i == 1) sign->vanish();
    });
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_TRUE(sink.messages[0].text.contains(link->portLabel()))
        << sink.messages[0].text.toStdString();
    EXPECT_FALSE(sink.messages[0].text.contains(QStringLiteral("ioctl")));
}
