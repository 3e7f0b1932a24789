// A 200-cell download over localhost ser2net (raw, RFC 2217, TLS) as wall / (200 x 0.1 s), with
// the acknowledgement latency from each write to nothing unacknowledged, and the smallest gap
// at the sign behind the 0-50 ms jitter proxy.
#include "fault_proxy.h"
#include "network_frames.h"
#include "pty_sign.h"
#include "ser2net_bridge.h"
#include "test_certificates.h"

#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>

using namespace tavlo;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kCells = 200;

// Milliseconds throughout, except ratio, which is wall time over kCells frame gaps. A failed
// set-up returns the zeros, so its row still prints, with 0.000 figures.
struct Run {
    double ratio = 0;
    double ackMin = 0, ackMedian = 0, ackMax = 0;
    double smallestSignGap = 0;
};

// Sends one frame at a time and starts the next gap only when the previous frame is fully
// acknowledged, so acknowledgement time adds to the wall. With no latency the ratio would be 199 /
// 200 = 0.995, since 200 frames have 199 gaps between them.
Run download(const QString& scheme, const QString& accepter, const NetworkOptions& options,
             bool jitter) {
    PtySign sign;
    test::Ser2netBridge bridge;
    const quint16 port = test::freeLocalPort();
    std::vector<Clock::time_point> arrivals;
    QObject::connect(&sign, &PtySign::frameApplied,
                     [&arrivals](const QJsonObject&) { arrivals.push_back(Clock::now()); });
    if (!sign.isValid() || !bridge.start(sign.path(), {{accepter, port}})) {
        std::printf("set-up failed: %s\n", qPrintable(bridge.error()));
        return {};
    }
    // Declared before the line so that it is destroyed after it; the line dials the proxy's port
    // in place of ser2net's.
    std::unique_ptr<test::FaultProxy> proxy;
    if (jitter)
        proxy = std::make_unique<test::FaultProxy>(port, test::FaultProxy::Fault::Jitter, 7);
    NetworkLine line;
    line.setOptions(options);
    line.open(QStringLiteral("%1://localhost:%2").arg(scheme).arg(proxy ? proxy->port() : port),
              test::line38400());
    // Built before the clock starts, so making the frames costs the figures nothing.
    const std::vector<CommandPacket> frames = test::testFrames(kCells);
    std::vector<double> latency;
    Pacer pacer;
    QElapsedTimer wall;
    wall.start();
    QElapsedTimer sinceAck;
    for (const CommandPacket& f : frames) {
        // sinceAck is invalid until the first acknowledgement, so the first frame goes out at
        // once. The factor turns milliseconds into the nanoseconds of the wait.
        if (sinceAck.isValid()) pacer.waitUntilElapsed(sinceAck, Pacer::kFrameGapMs * 1000000LL);
        QElapsedTimer sent;
        sent.start();
        line.write(f);
        pacer.waitUntil(
            [&line] {
                // Each poll hands off what is pending before it asks whether anything is still
                // unsent.
                line.handOff();
                return line.bytesNotSent() == 0;
            },
            NetworkLine::kAckBoundMs);
        latency.push_back(sent.nsecsElapsed() / 1e6);
        sinceAck.start();
    }
    // Read before the close and the settling time, which therefore stay out of the ratio.
    const double ms = wall.nsecsElapsed() / 1e6;
    line.close();
    // Gives the last frames time to reach the sign and be recorded before arrivals is read.
    test::settle(200);
    std::sort(latency.begin(), latency.end());
    Run r;
    r.ratio = ms / (kCells * Pacer::kFrameGapMs);
    r.ackMin = latency.front();
    // For 200 samples this is index 100, the upper of the two middle values.
    r.ackMedian = latency[latency.size() / 2];
    r.ackMax = latency.back();
    // Stays at 1e9 if fewer than two frames arrived.
    r.smallestSignGap = 1e9;
    for (std::size_t i = 1; i < arrivals.size(); ++i)
        r.smallestSignGap = std::min(
            r.smallestSignGap,
            std::chrono::duration<double, std::milli>(arrivals[i] - arrivals[i - 1]).count());
    return r;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    test::TestCertificates certs;
    if (!certs.make()) {
        std::printf("certificates: %s\n", qPrintable(certs.error()));
        return 1;
    }
    NetworkOptions tls;
    tls.caFile = certs.path("ca.crt");
    const QString ssl = QStringLiteral("ssl(key=%1,cert=%2),tcp")
                            .arg(certs.path("server.key"), certs.path("server.crt"));
    // scheme is what the client dials and accepter what ser2net listens with, so the two must
    // speak the same protocol.
    struct Row {
        const char* name;
        QString scheme, accepter;
        NetworkOptions options;
        bool jitter;
    };
    const Row rows[] = {
        {"raw", "tcp", "tcp", {}, false},
        {"rfc2217", "rfc2217", "telnet(rfc2217),tcp", {}, false},
        {"tls", "tls", ssl, tls, false},
        {"raw + 0-50 ms jitter proxy", "tcp", "tcp", {}, true},
    };
    std::printf("%d cells over localhost ser2net, 0.1 s after each acknowledgement\n", kCells);
    // The rows run in turn, each with a new sign, bridge and port.
    for (const Row& row : rows) {
        const Run r = download(row.scheme, row.accepter, row.options, row.jitter);
        std::printf(
            "  %-28s wall / %d x 0.1 s = %.3f   ack ms min/median/max %.3f / %.3f / %.3f   "
            "smallest gap at the sign %.1f ms\n",
            row.name, kCells, r.ratio, r.ackMin, r.ackMedian, r.ackMax, r.smallestSignGap);
    }
    return 0;
}
