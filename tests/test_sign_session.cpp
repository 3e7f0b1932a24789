// The sign session on its own, as the windows and the CLI drive it: a session on a virtual
// sign's pseudo-terminal, its three commands, its stop and close, the progress it keeps and the
// port detection it acts on.

#include "glyph/font_substitutes.h"
#include "glyph/system_rasteriser.h"
#include "glyph/typography.h"
#include "port_holder_process.h"
#include "protocol/clock.h"
#include "protocol/commands.h"
#include "protocol/download_progress.h"
#include "protocol/download_walk.h"
#include "protocol/serial_error.h"
#include "protocol/sign_session.h"
#include "pty_sign.h"
#include "recording_sink.h"
#include "scripted_device_list.h"
#include "scripted_port_map.h"
#include "sign_fixture.h"
#include "wait_until.h"

#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>

using namespace tavlo;
using namespace tavlo::test;

namespace {

// The port the session starts on, where the virtual sign is.
constexpr int kSignPort = 3;
const QString kText = QStringLiteral("ABCDEF");
const int kTextCount = 6;

class Session : public ::testing::Test {
  protected:
    void SetUp() override {
        installFontSubstitutes();
        sign = std::make_unique<PtySign>();
        ASSERT_TRUE(sign->isValid()) << sign->error().toStdString();
        ports.paths[kSignPort] = sign->path();
        session = std::make_unique<SignSession>(SignPort::com(kSignPort), ports, sink);
        session->start();
        session->progressChanged = [this](const DownloadProgress& progress) {
            states.push_back(progress);
            captions << progressCaption(progress);
            if (onProgress) onProgress(progress);
        };
        session->downloadRunning = [this](bool running) { runningTold.push_back(running); };
    }

    CommandOutcome download(const QString& text = kText) {
        CopiedText copy([text] { return text; });
        return session->download(copy, glyphs, {});
    }
    // Every frame the command wrote has reached the sign.
    bool signHas(std::size_t frames) {
        return waitUntil([&] { return sign->frames().size() >= frames; });
    }
    QString portInUse() const {
        return serialErrorMessage(SerialError(serial_error::kPortInUse, "in use"));
    }

    ScriptedPortMap ports;
    std::unique_ptr<PtySign> sign;
    RecordingSink sink;
    std::unique_ptr<SignSession> session;
    FixedTypography controls;
    SystemGlyphSource glyphs{controls};
    std::vector<DownloadProgress> states;
    QStringList captions;
    std::vector<bool> runningTold;
    std::function<void(const DownloadProgress&)> onProgress;
};

TEST_F(Session, SettingsAndClockReachTheSignAndLeaveThePortClosed) {
    EXPECT_EQ(session->displaySettings([] {
        return DisplaySettings{7, false};
    }),
              CommandOutcome::Completed);
    const FixedClock clock(QDateTime(QDate(2025, 3, 9), QTime(8, 5, 42)));
    EXPECT_EQ(session->clockSet(clock), CommandOutcome::Completed);
    ASSERT_TRUE(signHas(2));

    EXPECT_EQ(sign->model().speed(), 7);
    EXPECT_FALSE(sign->model().clockShown());
    const SignDateTime& stored = sign->model().clock();
    EXPECT_EQ(stored.year, 2025);
    EXPECT_EQ(stored.month, 3);
    EXPECT_EQ(stored.day, 9);
    EXPECT_EQ(stored.hour, 8);
    EXPECT_EQ(stored.minute, 5);
    EXPECT_EQ(stored.second, 42);
    EXPECT_EQ(stored.weekday, 7);
    EXPECT_EQ(sink.texts(),
              (QStringList{QStringLiteral("显示设置完成。\r\nDisplay-setting is over."),
                           QStringLiteral("时间校对完毕\r\nTime-correcting is over.")}));
    EXPECT_FALSE(session->link().PortOpen());
    // Neither is a download: the progress is untouched.
    EXPECT_TRUE(states.empty());
    EXPECT_EQ(session->progress().state, DownloadState::Idle);
}

// Every frame moves the progress on; the completion message shows while the label still says
// how far it came, and closing it empties the label.
TEST_F(Session, ADownloadRunsThroughEveryStateOnTheWay) {
    int messagesAtDone = -1;
    onProgress = [&](const DownloadProgress& p) {
        if (p.state == DownloadState::Done) messagesAtDone = static_cast<int>(sink.messages.size());
    };
    EXPECT_EQ(download(), CommandOutcome::Completed);
    ASSERT_TRUE(signHas(kTextCount));

    ASSERT_EQ(states.size(), static_cast<std::size_t>(kTextCount + 1));
    for (int i = 0; i < kTextCount; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(states[static_cast<std::size_t>(i)], progressRunning(i + 1, kTextCount));
        EXPECT_EQ(captions[i], downloadProgressCaption(i + 1));
    }
    EXPECT_EQ(states.back().state, DownloadState::Done);
    EXPECT_TRUE(captions.last().isEmpty());
    EXPECT_EQ(messagesAtDone, 1);
    EXPECT_EQ(sink.texts(), QStringList{downloadDoneMessage(kTextCount)});
    // Every frame the walk builds for the text reached the sign whole, in order, and is stored.
    CopiedText copy([] { return kText; });
    std::vector<QByteArray> built;
    walkDownload(copy, copy.start(), glyphs, {},
                 [&](const CommandPacket& frame, int) { built.push_back(frame); });
    ASSERT_EQ(sign->frames().size(), built.size());
    for (std::size_t i = 0; i < built.size(); ++i) EXPECT_EQ(sign->frames()[i].raw, built[i]) << i;
    EXPECT_EQ(sign->rejects().size(), 0u);
    EXPECT_EQ(sign->model().cells().size(), static_cast<std::size_t>(kTextCount));
    EXPECT_EQ(runningTold, (std::vector<bool>{true, false}));
    EXPECT_FALSE(session->link().PortOpen());
}

TEST_F(Session, StopMidDownloadEndsAfterTheFrameOnItsWay) {
    QString captionAtMessage;
    sink.onMessage = [&](const RecordingSink::Message&) {
        captionAtMessage = progressCaption(session->progress());
    };
    onProgress = [&](const DownloadProgress& p) {
        if (p.state == DownloadState::Running && p.sent == 2) session->stop();
    };
    EXPECT_EQ(download(), CommandOutcome::Stopped);
    ASSERT_TRUE(signHas(2));

    const DownloadProgress ended = session->progress();
    EXPECT_EQ(ended.state, DownloadState::Stopped);
    EXPECT_EQ(ended.sent, 2);
    EXPECT_EQ(ended.stoppedAt, 3);
    EXPECT_EQ(progressBar(ended), (ProgressBarValue{kTextCount, 2}));
    // The label said where it stopped before the message showed, and still says it.
    EXPECT_EQ(captionAtMessage, downloadStoppedCaption(3, 2));
    EXPECT_EQ(sink.texts(), QStringList{downloadStoppedMessage(2)});
    // Two whole frames and nothing after them: no third frame, no piece of one.
    processEventsFor(150);
    EXPECT_EQ(sign->frames().size(), 2u);
    EXPECT_EQ(sign->rejects().size(), 0u);
    EXPECT_EQ(sign->model().cells().size(), 2u);
    EXPECT_FALSE(session->link().PortOpen());

    // The stop concerned that download only.
    states.clear();
    EXPECT_EQ(download(QStringLiteral("AB")), CommandOutcome::Completed);
    EXPECT_EQ(session->progress().state, DownloadState::Done);
}

// A command started while another runs (a second click inside the first's pacing wait) finds
// the session's port open and fails; the running one goes on untouched.
struct SecondCommand {
    const char* name;
    std::function<CommandOutcome(SignSession&, GlyphSource&)> run;
};

void PrintTo(const SecondCommand& row, std::ostream* os) {
    *os << row.name;
}

class SessionSecondCommand : public Session, public ::testing::WithParamInterface<SecondCommand> {};

TEST_P(SessionSecondCommand, FailsWithThePortInUse) {
    CommandOutcome second = CommandOutcome::Completed;
    bool started = false;
    onProgress = [&](const DownloadProgress& p) {
        if (started || p.sent != 2) return;
        started = true;
        // From an event inside the first's pacing wait, as a click would come.
        QTimer::singleShot(0, [&] { second = GetParam().run(*session, glyphs); });
    };
    EXPECT_EQ(download(), CommandOutcome::Completed);
    ASSERT_TRUE(signHas(kTextCount));

    EXPECT_EQ(second, CommandOutcome::Failed);
    EXPECT_EQ(sink.texts(), (QStringList{portInUse(), downloadDoneMessage(kTextCount)}));
    // Only the first download's frames and progress: the second left no trace.
    EXPECT_EQ(sign->frames().size(), static_cast<std::size_t>(kTextCount));
    EXPECT_EQ(sign->model().cells().size(), static_cast<std::size_t>(kTextCount));
    EXPECT_FALSE(sign->model().settingsReceived());
    EXPECT_FALSE(sign->model().clockReceived());
    ASSERT_EQ(states.size(), static_cast<std::size_t>(kTextCount + 1));
    EXPECT_EQ(states[2], progressRunning(3, kTextCount));
    EXPECT_EQ(states.back().state, DownloadState::Done);
    EXPECT_EQ(runningTold, (std::vector<bool>{true, false}));
    EXPECT_FALSE(session->link().PortOpen());
}

const FixedClock kSomeTime(QDateTime(QDate(2025, 1, 2), QTime(3, 4, 5)));

INSTANTIATE_TEST_SUITE_P(
    Commands, SessionSecondCommand,
    ::testing::Values(SecondCommand{"DisplaySettings",
                                    [](SignSession& s, GlyphSource&) {
                                        return s.displaySettings([] {
                                            return DisplaySettings{5, true};
                                        });
                                    }},
                      SecondCommand{"ClockSet", [](SignSession& s,
                                                   GlyphSource&) { return s.clockSet(kSomeTime); }},
                      SecondCommand{"Download",
                                    [](SignSession& s, GlyphSource& g) {
                                        CopiedText copy([] { return QStringLiteral("XY"); });
                                        return s.download(copy, g, {});
                                    }}),
    [](const ::testing::TestParamInfo<SecondCommand>& row) { return row.param.name; });

// The line fails under a command: it stops taking data (a wedged adapter) or the device goes
// (an unplugged one), before the command or after some of its frames. The command ends on its
// error path with one warning and no completion, and reports as sent only the frames that left:
// the progress, the message's place and the sign's store agree on them.
enum class LineFault { Stalls, Disappears };
enum class FaultyCommand { Download, Settings, Clock };

struct LineFaultCase {
    const char* name;
    FaultyCommand command;
    LineFault fault;
    int framesBefore;  // frames the sign has read when the line fails
    QString reason;    // in the warning
};

void PrintTo(const LineFaultCase& row, std::ostream* os) {
    *os << row.name;
}

class SessionLineFault : public Session, public ::testing::WithParamInterface<LineFaultCase> {
  protected:
    void fail(LineFault fault) {
        if (fault == LineFault::Stalls) {
            sign->holdLine(true);
        } else {
            sign->vanish();
        }
    }
    CommandOutcome run(FaultyCommand command) {
        switch (command) {
            case FaultyCommand::Download:
                return download();
            case FaultyCommand::Settings:
                return session->displaySettings([] { return DisplaySettings{4, true}; });
            case FaultyCommand::Clock:
                break;
        }
        return session->clockSet(kSomeTime);
    }
};

TEST_P(SessionLineFault, EndsOnTheErrorPathWithOnlyTheFramesThatLeft) {
    const LineFaultCase& c = GetParam();
    if (c.framesBefore == 0) fail(c.fault);
    QObject::connect(sign.get(), &PtySign::frameApplied, sign.get(), [&] {
        if (static_cast<int>(sign->frames().size()) == c.framesBefore) fail(c.fault);
    });

    EXPECT_EQ(run(c.command), CommandOutcome::Failed);
    EXPECT_FALSE(session->link().PortOpen());
    ASSERT_EQ(sink.messages.size(), 1u);
    const RecordingSink::Message message = sink.messages[0];
    EXPECT_EQ(message.title, kWarningTitle);
    EXPECT_TRUE(message.text.contains(c.reason)) << message.text.toStdString();
    EXPECT_FALSE(message.text.contains(QStringLiteral("完"))) << message.text.toStdString();

    // Nothing held back goes out later.
    if (c.fault == LineFault::Stalls) sign->holdLine(false);
    processEventsFor(100);
    EXPECT_EQ(static_cast<int>(sign->frames().size()), c.framesBefore);
    EXPECT_EQ(sign->rejects().size(), 0u);
    // The port is free again: once the line takes data, the next command reaches the sign.
    if (c.fault == LineFault::Stalls) {
        sink.messages.clear();
        EXPECT_EQ(session->displaySettings([] {
            return DisplaySettings{9, false};
        }),
                  CommandOutcome::Completed);
        EXPECT_TRUE(signHas(static_cast<std::size_t>(c.framesBefore) + 1));
        EXPECT_EQ(sign->model().speed(), 9);
        EXPECT_EQ(sink.texts(), QStringList{displaySettingsDoneMessage()});
    }

    if (c.command != FaultyCommand::Download) {
        EXPECT_TRUE(states.empty());
        EXPECT_TRUE(runningTold.empty());
        return;
    }
    const int stoppedAt = c.framesBefore + 1;
    EXPECT_EQ(static_cast<int>(sign->model().cells().size()), c.framesBefore);
    EXPECT_TRUE(message.text.contains(QStringLiteral("at character %1").arg(stoppedAt)))
        << message.text.toStdString();
    ASSERT_EQ(static_cast<int>(states.size()), c.framesBefore + 1);
    for (int i = 0; i < c.framesBefore; ++i)
        EXPECT_EQ(states[static_cast<std::size_t>(i)], progressRunning(i + 1, kTextCount)) << i;
    const DownloadProgress& ended = session->progress();
    EXPECT_EQ(ended.state, DownloadState::Failed);
    EXPECT_EQ(ended.sent, c.framesBefore);
    EXPECT_EQ(ended.stoppedAt, stoppedAt);
    EXPECT_EQ(progressCaption(ended), downloadStoppedCaption(stoppedAt, c.framesBefore));
    EXPECT_EQ(runningTold, (std::vector<bool>{true, false}));
}

const QString kStalled = QStringLiteral("线路不接收数据");
const QString kGone = QStringLiteral("设备已断开");

INSTANTIATE_TEST_SUITE_P(
    Faults, SessionLineFault,
    ::testing::Values(
        LineFaultCase{"DownloadStallsAtOnce", FaultyCommand::Download, LineFault::Stalls, 0,
                      kStalled},
        LineFaultCase{"DownloadStallsAfterThree", FaultyCommand::Download, LineFault::Stalls, 3,
                      kStalled},
        LineFaultCase{"DownloadLosesItsDeviceAfterTwo", FaultyCommand::Download,
                      LineFault::Disappears, 2, kGone},
        LineFaultCase{"SettingsStall", FaultyCommand::Settings, LineFault::Stalls, 0, kStalled},
        LineFaultCase{"ClockStalls", FaultyCommand::Clock, LineFault::Stalls, 0, kStalled}),
    [](const ::testing::TestParamInfo<LineFaultCase>& row) { return row.param.name; });

// The program closes during a download: the download ends in the gap after the frame on its way,
// closes the link itself and shows nothing; a close with no command running closes the link.
TEST_F(Session, CloseDuringADownloadEndsItWithoutAMessage) {
    onProgress = [&](const DownloadProgress& p) {
        // From an event inside the pacing wait, as the window's close comes.
        if (p.state == DownloadState::Running && p.sent == 2)
            QTimer::singleShot(0, [&] { session->close(); });
    };
    EXPECT_EQ(download(), CommandOutcome::Closing);
    ASSERT_TRUE(signHas(2));
    EXPECT_EQ(sign->frames().size(), 2u);
    EXPECT_TRUE(sink.messages.empty());
    EXPECT_FALSE(session->link().PortOpen());
    EXPECT_EQ(runningTold, (std::vector<bool>{true, false}));
    EXPECT_EQ(session->progress(), progressRunning(2, kTextCount));
}

TEST_F(Session, CloseWithNoCommandRunningClosesTheLink) {
    session->link().setPortOpen(true);
    ASSERT_TRUE(session->link().PortOpen());
    session->close();
    EXPECT_FALSE(session->link().PortOpen());
}

TEST_F(Session, ADevicePathSessionTalksToThatDevice) {
    SignSession byPath(SignPort::device(sign->path()), ports, sink);
    byPath.start();
    EXPECT_EQ(byPath.displaySettings([] {
        return DisplaySettings{42, true};
    }),
              CommandOutcome::Completed);
    ASSERT_TRUE(signHas(1));
    EXPECT_EQ(sign->model().speed(), 42);
}

// The find-port button's detection, acted on by the session: one adapter becomes its port, so
// that the next command goes there; anything else leaves the port as it was. The detection opens
// no port, so an adapter another program holds is taken too, and the next command finds it in
// use and sends nothing.
enum class NextCommand { ToTheSessionsSign, ToTheFoundSign, RefusedInUse };

struct DetectionCase {
    const char* name;
    QStringList names;  // the friendly names of the present devices
    AdapterDiagnosis diagnosis;
    bool heldByAnother;  // another program holds the found port's device
    DiscoveryOutcome outcome;
    std::vector<int> found;
    int portAfter;    // the session's port after the detection
    QString message;  // empty: none (the chooser opens)
    NextCommand next;
};

void PrintTo(const DetectionCase& row, std::ostream* os) {
    *os << row.name;
}

// Where the one adapter of a detection is found: another virtual sign.
constexpr int kFoundPort = 5;
const AdapterDiagnosis kNoAccess{AdapterFinding::NoAccess, QStringLiteral("没有权限\r\nNo access")};
const AdapterDiagnosis kNoAdapterOnBus{AdapterFinding::NoAdapter,
                                       QStringLiteral("没有适配器\r\nNo adapter")};
const QString kNone = QStringLiteral("端口不存在，请检查硬件连接？");
const QString kFoundAdapter = QStringLiteral("USB-SERIAL CH340 (COM5)");
const QString kFoundMessage = QStringLiteral("端口检测成功，端口:COM5");

class SessionDetection : public Session, public ::testing::WithParamInterface<DetectionCase> {};

TEST_P(SessionDetection, DecidesTakesTheOneAdapterAndTheNextCommandGoesThere) {
    const DetectionCase& c = GetParam();
    PtySign found;
    ASSERT_TRUE(found.isValid()) << found.error().toStdString();
    ports.paths[kFoundPort] = found.path();
    std::unique_ptr<PortHolderProcess> holder;
    if (c.heldByAnother) {
        holder = std::make_unique<PortHolderProcess>(found.path(), QStringLiteral("flock"));
        ASSERT_TRUE(holder->holding()) << holder->firstLine().constData();
    }
    ScriptedDeviceList devices;
    devices.setNames(c.names);
    devices.diagnosis = c.diagnosis;

    const PortDetection& detected = session->detectPort(devices);
    EXPECT_EQ(detected.decision.outcome, c.outcome);
    EXPECT_EQ(detected.found, c.found);
    EXPECT_EQ(detected.decision.message, c.message);
    EXPECT_EQ(session->lastDetection().found, c.found);
    EXPECT_EQ(session->link().CommPort(), c.portAfter);
    // The session shows no message itself: that is its shell's, after its own controls.
    EXPECT_TRUE(sink.messages.empty());
    EXPECT_FALSE(session->link().PortOpen());

    const CommandOutcome outcome = session->displaySettings([] {
        return DisplaySettings{12, true};
    });
    processEventsFor(50);
    switch (c.next) {
        case NextCommand::ToTheSessionsSign:
            EXPECT_EQ(outcome, CommandOutcome::Completed);
            EXPECT_TRUE(signHas(1));
            EXPECT_EQ(sign->model().speed(), 12);
            EXPECT_TRUE(found.frames().empty());
            break;
        case NextCommand::ToTheFoundSign:
            EXPECT_EQ(outcome, CommandOutcome::Completed);
            EXPECT_TRUE(waitUntil([&] { return !found.frames().empty(); }));
            EXPECT_EQ(found.model().speed(), 12);
            EXPECT_TRUE(sign->frames().empty());
            break;
        case NextCommand::RefusedInUse:
            EXPECT_EQ(outcome, CommandOutcome::Failed);
            EXPECT_EQ(sink.texts(), QStringList{portInUse()});
            EXPECT_EQ(found.bytesReceived(), 0);
            EXPECT_TRUE(sign->frames().empty());
            break;
    }
    EXPECT_FALSE(session->link().PortOpen());
}

INSTANTIATE_TEST_SUITE_P(
    Devices, SessionDetection,
    ::testing::Values(DetectionCase{"NoAdapterWithAFixTheBusNames",
                                    {QStringLiteral("ttyS0")},
                                    kNoAccess,
                                    false,
                                    DiscoveryOutcome::NoAdapter,
                                    {},
                                    kSignPort,
                                    kNone + QStringLiteral("\r\n\r\n") + kNoAccess.message,
                                    NextCommand::ToTheSessionsSign},
                      DetectionCase{"NoAdapterAndNoneOnTheBus",
                                    {},
                                    kNoAdapterOnBus,
                                    false,
                                    DiscoveryOutcome::NoAdapter,
                                    {},
                                    kSignPort,
                                    kNone,
                                    NextCommand::ToTheSessionsSign},
                      DetectionCase{"OneAdapter",
                                    {QStringLiteral("ttyS0"), kFoundAdapter},
                                    {},
                                    false,
                                    DiscoveryOutcome::OneAdapter,
                                    {kFoundPort},
                                    kFoundPort,
                                    kFoundMessage,
                                    NextCommand::ToTheFoundSign},
                      DetectionCase{"OneAdapterAnotherProgramHolds",
                                    {kFoundAdapter},
                                    {},
                                    true,
                                    DiscoveryOutcome::OneAdapter,
                                    {kFoundPort},
                                    kFoundPort,
                                    kFoundMessage,
                                    NextCommand::RefusedInUse},
                      DetectionCase{"SeveralAdapters",
                                    {QStringLiteral("USB-SERIAL CH340 (COM4)"), kFoundAdapter},
                                    {},
                                    false,
                                    DiscoveryOutcome::Several,
                                    {4, kFoundPort},
                                    kSignPort,
                                    {},
                                    NextCommand::ToTheSessionsSign},
                      DetectionCase{"OneAdapterOutOfRange",
                                    {QStringLiteral("USB-SERIAL CH340 (COM20)")},
                                    {},
                                    false,
                                    DiscoveryOutcome::OutOfRange,
                                    {20},
                                    kSignPort,
                                    QStringLiteral("端口:COM20端口超出范围，请修改端口为16之内"),
                                    NextCommand::ToTheSessionsSign}),
    [](const ::testing::TestParamInfo<DetectionCase>& row) { return row.param.name; });

// The progress label's caption and bar for each state, as a pure function of it.
struct ProgressCase {
    const char* name;
    DownloadProgress progress;
    QString caption;
    ProgressBarValue bar;
};

void PrintTo(const ProgressCase& row, std::ostream* os) {
    *os << row.name;
}

class ProgressTexts : public ::testing::TestWithParam<ProgressCase> {};

TEST_P(ProgressTexts, CaptionAndBar) {
    EXPECT_EQ(progressCaption(GetParam().progress), GetParam().caption);
    EXPECT_EQ(progressBar(GetParam().progress), GetParam().bar);
}

const DownloadProgress kThreeOfTen = progressRunning(3, 10);

INSTANTIATE_TEST_SUITE_P(
    States, ProgressTexts,
    ::testing::Values(
        ProgressCase{"Idle", {}, {}, {1, 0}},
        ProgressCase{"Running",
                     kThreeOfTen,
                     QStringLiteral("字符下载中，请稍候......已下载:3\r\nCharacters are being "
                                    "downloaded,Please wait..."),
                     {10, 3}},
        ProgressCase{
            "RunningTheLast", progressRunning(10, 10), downloadProgressCaption(10), {10, 10}},
        ProgressCase{"Done", progressDone(), {}, {1, 0}},
        ProgressCase{"Stopped",
                     progressEnded(kThreeOfTen, true, 4, 3),
                     QStringLiteral("下载已中止：停在第4个字符，已发送3个\r\nThe download "
                                    "stopped at character 4, 3 sent."),
                     {10, 3}},
        ProgressCase{"Failed",
                     progressEnded(kThreeOfTen, false, 4, 3),
                     downloadStoppedCaption(4, 3),
                     {10, 3}},
        ProgressCase{"FailedAtTheFirst",
                     progressEnded(progressDone(), false, 1, 0),
                     downloadStoppedCaption(1, 0),
                     {1, 0}}),
    [](const ::testing::TestParamInfo<ProgressCase>& row) { return row.param.name; });

TEST(ProgressCaptions, TheWidestCaptionsAreTheLongestDownloadsOwn) {
    const QStringList widest = widestProgressCaptions();
    EXPECT_TRUE(widest.contains(downloadProgressCaption(kMaxDownloadCharacters)));
    EXPECT_TRUE(widest.contains(
        downloadStoppedCaption(kMaxDownloadCharacters, kMaxDownloadCharacters - 1)));
}

}  // namespace
