/*
 * Drives NetworkLine over real TCP connections, first through ser2net to a virtual sign and then
 * towards peers that cannot be opened. In the first test paced frames go out, the line is closed,
 * and what the sign stored is compared byte for byte with what was sent. The other tests expect
 * open to throw a SerialError whose number and English reason tell the cause.
 */
#include "network_frames.h"
#include "protocol/command_packet.h"
#include "protocol/network_line.h"
#include "protocol/pacer.h"
#include "protocol/serial_error.h"
#include "pty_sign.h"
#include "ser2net_bridge.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <array>
#include <chrono>

namespace tavlo {
namespace {

using test::line38400;
using test::sendPaced;
using test::Ser2netBridge;
using test::settle;
using test::testFrames;

// The accepter is the stack of layers ser2net listens with and the scheme is what the client
// speaks. The two must match: rfc2217 needs the telnet(rfc2217) layer at the far end.
struct Bridged {
    const char* name;
    const char* accepter;
    const char* scheme;
};

TEST(NetworkLineSer2net, TheSignStoresEveryFrameWithTheGapsHeld) {
    const Bridged rows[] = {{"raw", "tcp", "tcp"}, {"rfc2217", "telnet(rfc2217),tcp", "rfc2217"}};
    for (const Bridged& row : rows) {
        SCOPED_TRACE(row.name);
        PtySign sign;
        ASSERT_TRUE(sign.isValid()) << sign.error().toStdString();
        Ser2netBridge bridge;
        const quint16 port = test::freeLocalPort();
        ASSERT_TRUE(bridge.start(sign.path(), {{QString::fromLatin1(row.accepter), port}}))
            << bridge.error().toStdString();
        NetworkLine line;
        const QString address = QStringLiteral("%1://localhost:%2").arg(row.scheme).arg(port);
        line.open(address, line38400());
        ASSERT_TRUE(line.isOpen());
        // This ser2net never reports its line's state, so an acknowledgement proves only that the
        // converter has the bytes.
        EXPECT_EQ(line.reach(), NetworkReach::Converter);
        Pacer pacer;
        const std::vector<CommandPacket> frames = testFrames(8);
        const std::vector<double> acked = sendPaced(line, frames, pacer);
        line.close();
        // The close waits for the converter's acknowledgement, not for the sign, so the last frame
        // gets time to cross ser2net and the pseudo-terminal.
        settle(100);
        ASSERT_EQ(sign.frames().size(), frames.size()) << sign.rejects().size();
        for (std::size_t i = 0; i < frames.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(sign.frames()[i].raw.toHex(), frames[i].toHex());
        }
        // Each gap on the sender's own acknowledgement times is at least 0.1 s.
        for (std::size_t i = 1; i < acked.size(); ++i)
            EXPECT_GE(acked[i] - acked[i - 1], 100.0) << i;
    }
}

struct Unreachable {
    const char* name;
    QString address;
    int number;
    const char* english;
};

TEST(NetworkLineSer2net, ConnectFailuresNameTheAddressAndWhy) {
    // Nothing listens on this port, so the loopback connection is refused at once.
    const quint16 closed = test::freeLocalPort();
    const Unreachable rows[] = {
        {"refused", QStringLiteral("tcp://127.0.0.1:%1").arg(closed), serial_error::kOpenFailed,
         "refused"},
        {"unresolvable", QStringLiteral("tcp://no-such-host.invalid:4001"),
         serial_error::kNoSuchPort, "does not resolve"},
        {"not_an_address", QStringLiteral("tcp://[::1:4001"), serial_error::kNoSuchPort, "closing"},
    };
    for (const Unreachable& row : rows) {
        SCOPED_TRACE(row.name);
        NetworkLine line;
        try {
            line.open(row.address, line38400());
            ADD_FAILURE() << "opened";
        } catch (const SerialError& e) {
            EXPECT_EQ(e.number(), row.number);
            EXPECT_TRUE(e.reasonEnglish().contains(QString::fromLatin1(row.english)))
                << e.reasonEnglish().toStdString();
            // The second alternative serves the malformed row, whose reason may quote the address
            // without its scheme.
            EXPECT_TRUE(e.reasonEnglish().contains(row.address) ||
                        e.reasonEnglish().contains(QStringLiteral("[::1:4001")))
                << e.reasonEnglish().toStdString();
        }
        // A failed open must leave the line closed, whichever step failed.
        EXPECT_FALSE(line.isOpen());
    }
}

TEST(NetworkLineSer2net, AConnectionThatNeverAnswersEndsAtTheTimeout) {
    // A peer that takes the connection and never says a word: the RFC 2217 line setup waits
    // for the server's confirmation and gives up at the stated timeout.
    QTcpServer full;
    full.setMaxPendingConnections(0);
    ASSERT_TRUE(full.listen(QHostAddress::LocalHost, 0));
    // Qt stops taking connections, but the socket still listens, so the system can complete the
    // handshake while nobody reads or answers.
    full.pauseAccepting();
    NetworkLine line;
    NetworkOptions options;
    options.connectTimeoutMs = 300;
    line.setOptions(options);
    QElapsedTimer t;
    t.start();
    try {
        line.open(QStringLiteral("rfc2217://127.0.0.1:%1").arg(full.serverPort()), line38400());
        ADD_FAILURE() << "opened";
    } catch (const SerialError& e) {
        // Either number will do, since the wait may end in the connecting or in the line setup.
        // The reason must state the 300 ms set above as 0.3 s in both cases.
        EXPECT_TRUE(e.number() == serial_error::kSettingsRefused ||
                    e.number() == serial_error::kOpenFailed)
            << e.number();
        EXPECT_TRUE(e.reasonEnglish().contains(QStringLiteral("0.3 s")))
            << e.reasonEnglish().toStdString();
    }
    // Far above the 300 ms, so a slow machine passes while a wait that ignores the option for long
    // does not.
    EXPECT_LT(t.elapsed(), 5000);
}

}  // namespace
}  // namespace tavlo
