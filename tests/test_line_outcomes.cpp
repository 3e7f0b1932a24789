// What the sign really got: a line that stops taking data ends the command on its error path,
// frames are paced from the moment the device has them, and a stop request ends a command at a
// frame boundary. All over a real pseudo-terminal.
#include "case_name.h"
#include "glyph/font_substitutes.h"
#include "glyph/system_rasteriser.h"
#include "hand_off_log.h"
#include "line_tap.h"
#include "protocol/clock.h"
#include "protocol/commands.h"
#include "protocol/download_walk.h"
#include "protocol/serial_error.h"
#include "sign_fixture.h"

#include <QTimer>

#include <gtest/gtest.h>

using namespace tavlo;
using namespace tavlo::test;

namespace {

// Rows print as their names, in the tests' names too.
using tavlo::test::PrintTo;

class LineOutcomes : public SignFixture {
  protected:
    void SetUp() override {
        SignFixture::SetUp();
        installFontSubstitutes();
    }
    CommandOutcome download(const QString& text) {
        CopiedText copy([text] { return text; });
        CommandEnv e = env();
        DownloadHooks hooks;
        hooks.progress = [this](int position, int) { positions.push_back(position); };
        return runDownload(e, copy, glyphs, hooks);
    }

    FixedTypography controls;
    SystemGlyphSource glyphs{controls};
    std::vector<int> positions;
};

const QString kStalledZh = QStringLiteral("线路不接收数据");
const QString kStalledEn = QStringLiteral("the line does not take data");

}  // namespace

TEST(FrameSendBound, LineTimePlusMargin) {
    struct Case {
        qsizetype bytes;
        int baud;
        int ms;
    };
    const Case cases[] = {
        {42, 38400, 11 + kLineMarginMs},  // a full cell: 10.9 ms on the line
        {26, 38400, 7 + kLineMarginMs},   // a half cell: 6.8 ms
        {11, 38400, 3 + kLineMarginMs},   // display settings: 2.9 ms
        {15, 38400, 4 + kLineMarginMs},   // clock set: 3.9 ms
        {42, 9600, 44 + kLineMarginMs},
        {42, 0, 11 + kLineMarginMs},  // no usable rate: the line's own 38400
    };
    for (const Case& c : cases) {
        EXPECT_EQ(frameSendBoundMs(c.bytes, c.baud), c.ms) << c.bytes << " bytes at " << c.baud;
    }
    // Never more than the pacing gap: a stalled frame is found before the next one is due.
    EXPECT_LT(frameSendBoundMs(42, 38400), Pacer::kFrameGapMs);
}

// The line stops taking data after `takenFrames` frames (a wedged adapter; here output flow
// stopped on the host's side of the pseudo-terminal). The command fails at the next frame, says
// so and where, shows no completion, reports nothing sent that the sign did not read, closes the
// port without blocking the event loop, and the next command works once the line takes data.
namespace {

enum class StalledCommand { Download, DisplaySettings, ClockSet };

struct StalledCase {
    const char* name;
    int takenFrames;
    StalledCommand command;
    const char* place;  // in the English line; empty for one-frame commands
};

class StalledLine : public LineOutcomes, public testing::WithParamInterface<StalledCase> {
  protected:
    CommandOutcome run(StalledCommand command) {
        CommandEnv e = env();
        switch (command) {
            case StalledCommand::Download:
                return download(QStringLiteral("一二三四五六"));
            case StalledCommand::DisplaySettings:
                return runDisplaySettings(e, [] { return DisplaySettings{10, true}; });
            case StalledCommand::ClockSet:
                break;
        }
        const FixedClock clock(QDateTime(QDate(2024, 12, 25), QTime(23, 59, 8)));
        return runClockSet(e, clock);
    }
};

}  // namespace

TEST_P(StalledLine, EndsTheCommandOnItsErrorPath) {
    const StalledCase& c = GetParam();
    if (c.takenFrames == 0) sign->holdLine(true);
    QObject::connect(sign.get(), &PtySign::frameApplied, sign.get(), [&] {
        if (static_cast<int>(sign->frames().size()) == c.takenFrames) sign->holdLine(true);
    });
    // Posted before the command: it runs only if the command keeps the event loop going.
    bool eventsFlowed = false;
    QTimer::singleShot(0, [&] { eventsFlowed = true; });

    EXPECT_EQ(run(c.command), CommandOutcome::Failed);
    EXPECT_TRUE(eventsFlowed);
    EXPECT_FALSE(link->PortOpen());
    ASSERT_EQ(sink.messages.size(), 1u);
    const QString message = sink.messages[0].text;
    EXPECT_EQ(sink.messages[0].title, kWarningTitle);
    EXPECT_TRUE(message.contains(kStalledZh)) << message.toStdString();
    EXPECT_TRUE(message.contains(kStalledEn)) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("端口已关闭")));
    EXPECT_TRUE(message.contains(QString::fromUtf8(c.place))) << message.toStdString();
    EXPECT_FALSE(message.contains(QStringLiteral("完")));  // no completion text
    ASSERT_TRUE(framesArrive(static_cast<std::size_t>(c.takenFrames)));
    EXPECT_EQ(static_cast<int>(sign->frames().size()), c.takenFrames);
    // Progress reports only what the sign read.
    EXPECT_EQ(static_cast<int>(positions.size()), c.takenFrames);

    // Nothing held back goes out later, and the port is free for the next command.
    sign->holdLine(false);
    quietPeriod();  // no held-back byte arrives
    EXPECT_EQ(static_cast<int>(sign->frames().size()), c.takenFrames);
    EXPECT_EQ(sign->rejects().size(), 0u);
    sink.messages.clear();
    CommandEnv e = env();
    EXPECT_EQ(runDisplaySettings(e,
                                 [] {
                                     return DisplaySettings{7, false};
                                 }),
              CommandOutcome::Completed);
    EXPECT_TRUE(waitUntil([&] { return sign->model().speed() == 7; }));
}

INSTANTIATE_TEST_SUITE_P(EachCommand, StalledLine,
                         testing::Values(StalledCase{"send, stalled from the start", 0,
                                                     StalledCommand::Download, "at character 1"},
                                         StalledCase{"send, stalled after 3 frames", 3,
                                                     StalledCommand::Download, "at character 4"},
                                         StalledCase{"settings", 0, StalledCommand::DisplaySettings,
                                                     ""},
                                         StalledCase{"clock", 0, StalledCommand::ClockSet, ""}),
                         RowName());

// Closing the port never waits on a line that does not take data, and says what it dropped.
TEST_F(LineOutcomes, ClosingWithBytesTheLineDidNotTakeReportsThem) {
    link->setPortOpen(true);
    sign->holdLine(true);
    link->Output(displaySettingsPacket({3, true}));
    EXPECT_GT(link->bytesNotSent(), 0);
    try {
        link->setPortOpen(false);
        FAIL() << "dropped bytes without a word";
    } catch (const SerialError& e) {
        EXPECT_EQ(e.number(), serial_error::kLineStalled);
    }
    EXPECT_FALSE(link->PortOpen());
    sign->holdLine(false);
    quietPeriod();  // no dropped byte arrives
    EXPECT_EQ(sign->bytesReceived(), 0);
}

// Each frame of a download goes to the device at least 0.1 s after the one before, counted from
// when the device had it: measured where the gaps are made (the line's own hand-off times), and
// witnessed at the far end by a reader of its own.
TEST(LinePacing, FramesOfADownloadAreATenthOfASecondApartOnTheLine) {
    installFontSubstitutes();
    LineTap tap;
    ASSERT_TRUE(tap.isValid());
    SerialLink link(tap.path());
    link.applyStartValues();
    const HandOffLog handOffs(link.line());
    Pacer pacer;
    RecordingSink sink;
    CommandEnv env{link, pacer, sink};
    FixedTypography controls;
    SystemGlyphSource glyphs{controls};
    const QString text = QStringLiteral("中A国B1234");
    CopiedText copy([&] { return text; });
    ASSERT_EQ(runDownload(env, copy, glyphs, {}), CommandOutcome::Completed);
    EXPECT_TRUE(
        waitUntil([&] { return tap.frames().size() >= static_cast<std::size_t>(text.size()); }));
    ASSERT_EQ(handOffs.size(), static_cast<std::size_t>(text.size()));
    for (const double gap : handOffs.gapsMs()) EXPECT_GE(gap, 100.0);
    ASSERT_EQ(tap.frames().size(), static_cast<std::size_t>(text.size()));
    for (const double sum : tap.pairedGapsMs())
        EXPECT_GE(sum, 200.0 - LineTap::kWitnessToleranceMs);
}

// The bytes of a write are with the device when Output returns, not on a later turn of the event
// loop (after whatever repaint is pending): the pacing gap can count from there.
TEST(LinePacing, OutputHandsTheFrameToTheDeviceAtOnce) {
    LineTap tap;
    ASSERT_TRUE(tap.isValid());
    SerialLink link(tap.path());
    link.applyStartValues();
    link.setPortOpen(true);
    link.Output(displaySettingsPacket({5, true}));
    EXPECT_EQ(link.bytesNotHandedOff(), 0);
    // No event is processed from here on.
    for (int i = 0; i < 100 && tap.frames().empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_EQ(tap.frames().size(), 1u);
    EXPECT_EQ(tap.frames()[0].bytes, displaySettingsPacket({5, true}));
    link.setPortOpen(false);
}

// A stop asked for during a gap ends the command before the next frame: whole frames only, the
// message says how many characters went, the port is free.
TEST_F(LineOutcomes, StopEndsADownloadAtAFrameBoundary) {
    QObject::connect(sign.get(), &PtySign::frameApplied, sign.get(), [&] {
        if (sign->frames().size() == 2u) pacer.requestStop();
    });
    EXPECT_EQ(download(QStringLiteral("一二三四五六")), CommandOutcome::Stopped);
    EXPECT_FALSE(link->PortOpen());
    ASSERT_TRUE(framesArrive(2));
    quietPeriod();  // and no third frame is on its way
    EXPECT_EQ(sign->frames().size(), 2u);
    EXPECT_EQ(sign->rejects().size(), 0u);
    EXPECT_EQ(sink.texts(), QStringList{downloadStoppedMessage(2)});
    EXPECT_EQ(downloadStoppedMessage(2),
              QStringLiteral("已停止，已发送前 2 个字符\r\nStopped at character 2: the first 2 "
                             "characters were sent."));

    // The stop concerned that command only.
    sink.messages.clear();
    EXPECT_EQ(download(QStringLiteral("一二")), CommandOutcome::Completed);
}

// The device takes a frame late: within the frame's bound the command goes on, past it the line
// counts as stalled and the frame is never counted as sent, though the device would take it a
// moment later. At 300 baud a display-settings frame's bound is 417 ms, so each case lies a
// good 200 ms from it.
namespace {

struct LateFrameCase {
    const char* name;
    int takenAfterBoundPercent;
    CommandOutcome outcome;
    std::size_t framesRead;
};

class LateFrame : public LineOutcomes, public testing::WithParamInterface<LateFrameCase> {};

}  // namespace

TEST_P(LateFrame, EndsTheCommandOnlyPastItsBound) {
    const LateFrameCase& c = GetParam();
    const int takenAfterMs = frameSendBoundMs(11, 300) * c.takenAfterBoundPercent / 100;
    link->setSettings(QStringLiteral("300,N,8,1"));
    sign->holdLine(true);
    QObject context;
    bool released = false;
    QTimer::singleShot(takenAfterMs, &context, [&] {
        sign->holdLine(false);
        released = true;
    });
    CommandEnv e = env();
    EXPECT_EQ(runDisplaySettings(e, [] { return DisplaySettings{9, true}; }), c.outcome);
    EXPECT_FALSE(link->PortOpen());
    ASSERT_TRUE(waitUntil([&] { return released; }));
    ASSERT_TRUE(framesArrive(c.framesRead));
    quietPeriod();  // the line takes data again: no dropped frame follows
    EXPECT_EQ(sign->frames().size(), c.framesRead);
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0].text.contains(kStalledEn), c.outcome == CommandOutcome::Failed)
        << sink.messages[0].text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    AtThreeHundredBaud, LateFrame,
    testing::Values(LateFrameCase{"taken within its bound", 50, CommandOutcome::Completed, 1},
                    LateFrameCase{"taken only after its bound", 150, CommandOutcome::Failed, 0}),
    RowName());

// Bytes the device took may still wait in its driver (a USB adapter sends them at the line's
// rate; a wire that does not move keeps them). A frame counts as sent, and progress moves on,
// only once the driver has none left; one that keeps them past the frame's bound ends the
// command, with nothing reported sent. A pseudo-terminal passes bytes on at once, so the
// driver's answer is played here: it holds each frame for `holdMs` after its hand-off.
namespace {

struct DriverCase {
    const char* name;
    int holdMs;  // -1: for ever
    CommandOutcome outcome;
    std::vector<int> positions;
};

class DriverQueue : public LineOutcomes, public testing::WithParamInterface<DriverCase> {};

}  // namespace

TEST_P(DriverQueue, AFrameCountsAsSentOnlyWhenTheDriverHasSentIt) {
    using SteadyClock = std::chrono::steady_clock;
    const DriverCase& c = GetParam();
    SteadyClock::time_point heldUntil = SteadyClock::time_point::min();
    qint64 held = 0;
    link->line().setHandOffWatch([&](SteadyClock::time_point at, qint64 bytes) {
        held = bytes;
        heldUntil = c.holdMs < 0 ? SteadyClock::time_point::max()
                                 : at + std::chrono::milliseconds(c.holdMs);
    });
    auto driverHolds = [&]() -> qint64 { return SteadyClock::now() < heldUntil ? held : 0; };
    link->line().setDriverQueue([&](NativePortHandle) { return driverHolds(); });
    bool reportedWhileHeld = false;
    CopiedText copy([] { return QStringLiteral("一二三"); });
    DownloadHooks hooks;
    hooks.progress = [&](int position, int) {
        positions.push_back(position);
        if (driverHolds() > 0) reportedWhileHeld = true;
    };
    CommandEnv e = env();
    EXPECT_EQ(runDownload(e, copy, glyphs, hooks), c.outcome);
    EXPECT_FALSE(reportedWhileHeld);
    EXPECT_EQ(positions, c.positions);
    EXPECT_FALSE(link->PortOpen());
    ASSERT_EQ(sink.messages.size(), 1u);
    if (c.outcome == CommandOutcome::Failed) {
        EXPECT_TRUE(sink.messages[0].text.contains(kStalledEn));
        EXPECT_TRUE(sink.messages[0].text.contains(QStringLiteral("at character 1")));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Driver, DriverQueue,
    testing::Values(
        DriverCase{
            "the driver sends each frame within 20 ms", 20, CommandOutcome::Completed, {1, 2, 3}},
        DriverCase{"the driver never sends the first frame", -1, CommandOutcome::Failed, {}}),
    RowName());
