// A sign behind a real ser2net whose own line stops being read: the pseudo-terminal takes
// nothing, ser2net stops writing to it, and what the network sends piles up in ser2net's host.
// Every outcome says only what is known: the bytes the converter acknowledged reached the
// converter, and what the sign stores once its line moves again is what was reported.
#include "network_frames.h"
#include "protocol/command_packet.h"
#include "protocol/network_line.h"
#include "protocol/pacer.h"
#include "protocol/serial_error.h"
#include "pty_sign.h"
#include "run_program.h"
#include "ser2net_bridge.h"
#include "sign_frames.h"
#include "test_certificates.h"
#include "wait_until.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

using namespace tavlo;
using namespace tavlo::test;

namespace {

const QString kTavlo = QStringLiteral(TAVLO_BIN_DIR "/tavlo");
// The most a TLS record adds to its bytes: 5 header, 8 explicit nonce and 16 tag with TLS 1.2's
// AES-GCM (TLS 1.3 adds 22).
constexpr qint64 kTlsRecordOverhead = 29;

// The ways to reach ser2net: raw TCP, RFC 2217 (telnet), TLS asking for a client certificate.
struct Route {
    const char* name;
    const char* accepter;  // before ",tcp": the layers ser2net's accepter stacks
    const char* scheme;
    bool tls;
};

const Route kRoutes[] = {
    {"raw", "", "tcp", false},
    {"rfc2217", "telnet(rfc2217)", "rfc2217", false},
    {"tls", "", "tls", true},
};

// ser2net's accepter for a route: its TLS layer is the "ssl" gensio, with the test's server
// certificate and client authentication against the authdir.
QString accepterFor(const Route& route, const TestCertificates& certs) {
    QStringList layers;
    if (*route.accepter) layers << QString::fromLatin1(route.accepter);
    if (route.tls)
        layers << QStringLiteral("ssl(key=%1,cert=%2,clientauth)")
                      .arg(certs.path("server.key"), certs.path("server.crt"));
    layers << QStringLiteral("tcp");
    return layers.join(QLatin1Char(','));
}

// The CLI's options for a route's certificates.
QStringList certificateOptions(const Route& route, const TestCertificates& certs) {
    if (!route.tls) return {};
    return {"--ca-file", certs.path("ca.crt"),    "--cert", certs.path("client.crt"),
            "--key",     certs.path("client.key")};
}

// A sign whose line is held from the start, behind a ser2net that reaches it by `route`.
struct HeldSignBehind {
    PtySign sign;
    Ser2netBridge bridge;
    QString address;  // the route's address of the ser2net port

    // Empty when the sign and its ser2net run, else why not.
    QString start(const Route& route, const TestCertificates& certs) {
        if (!sign.isValid()) return sign.error();
        sign.holdLine(true);
        const quint16 port = freeLocalPort();
        if (!bridge.start(sign.path(), {{accepterFor(route, certs), port,
                                         route.tls ? certs.authdir() : QString()}}))
            return bridge.error();
        address =
            QStringLiteral("%1://localhost:%2").arg(QString::fromLatin1(route.scheme)).arg(port);
        return {};
    }
};

// Each route once: a download to a sign whose line is held from the start. ser2net's host takes
// every frame (its system acknowledges them and holds them for the line), so the download ends
// with what is known: the frames reached the converter, not the line. Nothing is on the sign
// while its line is held; once it moves, the sign stores exactly the frames reported, as a local
// line gives them.
TEST(NetworkStall, AHeldFarLineIsReportedAsReachingTheConverterOnlyAndGetsWhatWasReported) {
    const QStringList command = {"send", "--glyphs", "system", "--size", "16", "欢迎光临 OPEN"};
    PtySign local;
    ASSERT_TRUE(local.isValid()) << local.error().toStdString();
    const ProgramResult direct =
        runProgram(kTavlo, QStringList(command) << "--port" << local.path());
    ASSERT_EQ(direct.exitCode, 0) << direct.failure().toStdString();
    ASSERT_FALSE(local.frames().empty());

    TestCertificates certs;
    ASSERT_TRUE(certs.make()) << certs.error().toStdString();
    for (const Route& route : kRoutes) {
        SCOPED_TRACE(route.name);
        HeldSignBehind far;
        const QString failed = far.start(route, certs);
        ASSERT_TRUE(failed.isEmpty()) << failed.toStdString();
        PtySign& sign = far.sign;
        const QString& address = far.address;
        const ProgramResult r =
            runProgram(kTavlo, QStringList(command)
                                   << "--port" << address << certificateOptions(route, certs));
        ASSERT_EQ(r.exitCode, 0) << r.failure().toStdString();
        EXPECT_TRUE(r.out.contains(QStringLiteral("reached the converter"))) << r.out.toStdString();
        EXPECT_FALSE(r.out.contains(QStringLiteral("reached the line"))) << r.out.toStdString();
        EXPECT_TRUE(sign.frames().empty()) << sign.frames().size() << " frames past a held line";
        EXPECT_EQ(sign.bytesReceived(), 0);

        sign.holdLine(false);
        waitUntil([&] { return sign.frames().size() >= local.frames().size(); });
        EXPECT_EQ(rawFrames(sign), rawFrames(local));
        EXPECT_EQ(sign.rejects().size(), 0u);
    }
}

// Each route once: more than ser2net's host holds for a held line, at once. Its system stops
// acknowledging, the line is named stalled within its acknowledgement bound, what was not
// acknowledged never counts as sent, and the sign gets no more than was counted.
TEST(NetworkStall, PastWhatTheConverterHoldsTheLineIsStalledAndNamed) {
    TestCertificates certs;
    ASSERT_TRUE(certs.make()) << certs.error().toStdString();
    std::array<std::uint8_t, 32> glyph{};
    for (std::size_t b = 0; b < glyph.size(); ++b) glyph[b] = static_cast<std::uint8_t>(b * 7);
    const CommandPacket frame = fullCellPacket(0x0100, glyph);
    // Several times what the system of ser2net's host buffers for one connection.
    QByteArray burst;
    while (burst.size() < (8 << 20)) burst += frame;

    for (const Route& route : kRoutes) {
        SCOPED_TRACE(route.name);
        HeldSignBehind far;
        const QString failed = far.start(route, certs);
        ASSERT_TRUE(failed.isEmpty()) << failed.toStdString();
        PtySign& sign = far.sign;
        const QString& address = far.address;
        NetworkOptions options;
        if (route.tls) {
            options.caFile = certs.path("ca.crt");
            options.certFile = certs.path("client.crt");
            options.keyFile = certs.path("client.key");
        }
        NetworkLine line;
        line.setOptions(options);
        line.open(address, line38400());
        line.write(burst);
        Pacer pacer;
        const bool had = pacer.waitUntil(
            [&line] {
                line.handOff();
                return line.bytesNotSent() == 0;
            },
            NetworkLine::kAckBoundMs);
        EXPECT_FALSE(had) << "all of " << burst.size() << " bytes counted sent past a held line";
        const qint64 notSent = line.bytesNotSent();
        const qint64 counted = burst.size() - notSent;
        EXPECT_LT(counted, burst.size());
        // Over TLS the system's count of unacknowledged bytes is of records, each a chunk's
        // bytes and its header and tag: the far end took up to that much more than counted.
        const qint64 records =
            (notSent + NetworkLine::kHandOffChunk - 1) / NetworkLine::kHandOffChunk;
        const qint64 uncounted = route.tls ? records * kTlsRecordOverhead : 0;
        line.dropOutput();
        try {
            line.close();
            ADD_FAILURE() << "closed as if all were sent";
        } catch (const SerialError& e) {
            EXPECT_EQ(e.number(), serial_error::kLineStalled);
            EXPECT_EQ(e.detail(), address);
            EXPECT_TRUE(serialErrorMessage(e).contains(address))
                << serialErrorMessage(e).toStdString();
        }
        EXPECT_FALSE(line.isOpen());

        // The line moves again: the sign gets some of what ser2net held (what its system had
        // not yet handed it is gone with the connection), never more than was counted sent.
        EXPECT_EQ(sign.bytesReceived(), 0);
        sign.holdLine(false);
        qint64 before = -1;
        // Until the bytes stop coming.
        while (before != sign.bytesReceived()) {
            before = sign.bytesReceived();
            settle(300);
        }
        EXPECT_LE(sign.bytesReceived(), counted + uncounted);
        for (const DecodedFrame& f : sign.frames()) ASSERT_EQ(f.raw, frame);
        // At most the one frame cut where the connection ended.
        EXPECT_LE(sign.rejects().size(), 1u);
    }
}

}  // namespace
