#include "fault_proxy.h"
#include "line_tap.h"
#include "network_frames.h"
#include "protocol/network_line.h"
#include "protocol/serial_error.h"
#include "pty_sign.h"
#include "ser2net_bridge.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <chrono>

namespace tavlo {
namespace {

using test::FaultProxy;
using test::line38400;
using test::sendPaced;
using test::Ser2netBridge;
using test::settle;
using test::testFrames;
using Clock = std::chrono::steady_clock;

// A virtual sign behind a raw ser2net port, each frame's arrival timed as the sign read it.
struct BridgedSign {
    PtySign sign;
    Ser2netBridge bridge;
    quint16 port = test::freeLocalPort();
    std::vector<Clock::time_point> arrivals;
    bool start() {
        QObject::connect(&sign, &PtySign::frameApplied,
                         [this](const QJsonObject&) { arrivals.push_back(Clock::now()); });
        return sign.isValid() && bridge.start(sign.path(), {{QStringLiteral("tcp"), port}});
    }
    double gapMs(std::size_t i) const {
        return std::chrono::duration<double, std::milli>(arrivals[i] - arrivals[i - 1]).count();
    }
};

TEST(NetworkLineFaults, JitterNeverBringsFramesCloserThanTheGapAtTheSender) {
    BridgedSign far;
    ASSERT_TRUE(far.start()) << far.bridge.error().toStdString();
    FaultProxy proxy(far.port, FaultProxy::Fault::Jitter, 22);
    ASSERT_NE(proxy.port(), 0);
    NetworkLine line;
    line.open(QStringLiteral("tcp://127.0.0.1:%1").arg(proxy.port()), line38400());
    Pacer pacer;
    const std::vector<CommandPacket> frames = testFrames(12);
    const std::vector<double> acked = sendPaced(line, frames, pacer);
    line.close();
    settle(2 * FaultProxy::kMaxDelayMs + 100);
    ASSERT_EQ(far.sign.frames().size(), frames.size());
    for (std::size_t i = 0; i < frames.size(); ++i)
        EXPECT_EQ(far.sign.frames()[i].raw.toHex(), frames[i].toHex()) << i;
    for (std::size_t i = 1; i < acked.size(); ++i) EXPECT_GE(acked[i] - acked[i - 1], 100.0) << i;
    // The proxy holds each frame up to 50 ms after its acknowledgement, so at the sign a run of
    // consecutive gaps spans its frames' 0.1 s each less at most one holding, and less how late
    // the sign noted the frame that opens it (a witness on a busy machine, see LineTap).
    ASSERT_EQ(far.arrivals.size(), frames.size());
    for (std::size_t first = 1; first + 1 < far.arrivals.size(); ++first) {
        const double sum = far.gapMs(first) + far.gapMs(first + 1);
        EXPECT_GE(sum, 2 * 100.0 - FaultProxy::kMaxDelayMs - test::LineTap::kWitnessToleranceMs)
            << "gaps " << first << ", " << first + 1;
    }
}

TEST(NetworkLineFaults, APeerThatStopsReadingIsStalledWithinTheBoundAndNothingFalseIsSent) {
    BridgedSign far;
    ASSERT_TRUE(far.start()) << far.bridge.error().toStdString();
    FaultProxy proxy(far.port, FaultProxy::Fault::StopReading);
    ASSERT_NE(proxy.port(), 0);
    NetworkLine line;
    line.open(QStringLiteral("tcp://127.0.0.1:%1").arg(proxy.port()), line38400());
    // More than the proxy's receive buffer and the system's send buffer take.
    const QByteArray burst(4 << 20, '\x55');
    line.write(burst);
    Pacer pacer;
    QElapsedTimer t;
    t.start();
    const bool had = pacer.waitUntil(
        [&line] {
            line.handOff();
            return line.bytesNotSent() == 0;
        },
        NetworkLine::kAckBoundMs);
    EXPECT_FALSE(had);
    EXPECT_LT(t.elapsed(), NetworkLine::kAckBoundMs + 1000);
    const qint64 counted = burst.size() - line.bytesNotSent();
    EXPECT_GT(line.bytesNotSent(), 0);
    // Counted sent only what the proxy's socket holds.
    EXPECT_LE(counted, proxy.heldUnread());
    // What waits unhanded is dropped; the bytes the system holds still are not sent.
    line.dropOutput();
    EXPECT_LE(line.bytesNotHandedOff(), NetworkLine::kHandOffChunk);
    try {
        line.close();
        ADD_FAILURE() << "closed as if all were sent";
    } catch (const SerialError& e) {
        EXPECT_EQ(e.number(), serial_error::kLineStalled);
    }
}

TEST(NetworkLineFaults, AConnectionDroppedMidFrameIsLostAndNamed) {
    BridgedSign far;
    ASSERT_TRUE(far.start()) << far.bridge.error().toStdString();
    const std::vector<CommandPacket> frames = testFrames(6);
    const qint64 dropAt = frames[0].size() * 2 + frames[2].size() / 2;
    FaultProxy proxy(far.port, FaultProxy::Fault::DropAfter, 1, dropAt);
    ASSERT_NE(proxy.port(), 0);
    NetworkLine line;
    const QString address = QStringLiteral("tcp://127.0.0.1:%1").arg(proxy.port());
    line.open(address, line38400());
    Pacer pacer;
    std::size_t counted = 0;
    try {
        for (const CommandPacket& f : frames) {
            line.write(f);
            if (!pacer.waitUntil([&line] { return line.bytesNotSent() == 0; },
                                 NetworkLine::kAckBoundMs))
                throw SerialError(serial_error::kLineStalled, line.devicePath());
            ++counted;
            pacer.waitUntil([] { return false; }, Pacer::kFrameGapMs);
        }
        line.close();
        ADD_FAILURE() << "every frame sent";
    } catch (const SerialError& e) {
        EXPECT_EQ(e.number(), serial_error::kDeviceLost) << e.reasonEnglish().toStdString();
        EXPECT_TRUE(e.reasonEnglish().contains(address)) << e.reasonEnglish().toStdString();
    }
    settle(200);
    // The proxy took the third frame (its acknowledgement) and passed half of it on; nothing
    // after the reset counts as sent.
    EXPECT_EQ(far.sign.frames().size(), 2u);
    EXPECT_LE(counted, 3u);
    EXPECT_FALSE(line.isOpen());
}

}  // namespace
}  // namespace tavlo
