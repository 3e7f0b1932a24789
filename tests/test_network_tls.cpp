/*
 * Sends command frames through NetworkLine over TLS to a ser2net bridge and compares them with
 * what a pseudo-terminal sign behind the bridge received. Each table row fixes the server's
 * demands, the client's credentials and the expected result; one test body runs them all. The
 * certificates and the sign must exist before the bridge starts, because its accepter string names
 * the key files and its serial side is the sign's path. A refusal arrives as a SerialError, whose
 * number and wording are checked, and then the sign must have stayed empty.
 */
#include "network_frames.h"
#include "protocol/network_line.h"
#include "protocol/serial_error.h"
#include "pty_sign.h"
#include "ser2net_bridge.h"
#include "test_certificates.h"

#include <gtest/gtest.h>

#include <optional>

namespace tavlo {
namespace {

using test::line38400;
using test::sendPaced;
using test::Ser2netBridge;
using test::settle;
using test::TestCertificates;
using test::testFrames;

// ser2net's TLS layer (its gensio is called "ssl") with the test's server certificate; with
// clientauth it asks for a client certificate and checks it against the authdir.
QString tlsLayer(const TestCertificates& certs, bool clientCertificate) {
    // With clientCertificate the result is "ssl(key=<path>,cert=<path>,clientauth)"; without it %3
    // becomes nothing and the bracket closes right after the certificate. The three-argument arg()
    // replaces all places in one pass, so a percent sign in a path is not taken for a placeholder.
    return QStringLiteral("ssl(key=%1,cert=%2%3)")
        .arg(certs.path("server.key"), certs.path("server.crt"),
             clientCertificate ? QStringLiteral(",clientauth") : QString());
}

// Chooses the key file that goes with client.crt. None leaves the certificate, the key and the
// passphrase question all unset; Locked is the one value for which the question must be asked.
enum class Key { None, Plain, Locked };

// The rows fill this by position, so a new or moved field means touching each row.
struct TlsCase {
    // Also becomes the test's name suffix, so it must be unique and made of letters, digits and
    // underscores.
    const char* name;
    const char* scheme;                // tls or rfc2217+tls
    bool telnet;                       // the accepter speaks telnet(rfc2217) over TLS
    bool requireClient;                // the accepter asks for a client certificate
    const char* ca;                    // the authority the client trusts
    Key key;                           // the client certificate's key presented, if any
    // nullopt stands for a declined question, which differs from a wrong passphrase. It is read
    // only when the key is Locked.
    std::optional<QByteArray> answer;  // what the passphrase question answers
    int refusal;                       // 0: the frames arrive; else the error number
    const char* why;                   // words the refusal says
};

class NetworkLineTls : public ::testing::TestWithParam<TlsCase> {};

TEST_P(NetworkLineTls, VerifiesTheServerAndPresentsTheClientCertificate) {
    const TlsCase& row = GetParam();
    TestCertificates certs;
    ASSERT_TRUE(certs.make()) << certs.error().toStdString();
    PtySign sign;
    ASSERT_TRUE(sign.isValid()) << sign.error().toStdString();
    Ser2netBridge bridge;
    const quint16 port = test::freeLocalPort();
    // Layers are listed from the outside in: an rfc2217 row gives "telnet(rfc2217),ssl(...),tcp",
    // so telnet runs inside the TLS stream.
    QString accepter = tlsLayer(certs, row.requireClient) + QStringLiteral(",tcp");
    if (row.telnet) accepter = QStringLiteral("telnet(rfc2217),") + accepter;
    ASSERT_TRUE(bridge.start(sign.path(), {{accepter, port, certs.authdir()}}))
        << bridge.error().toStdString();

    NetworkOptions options;
    options.caFile = certs.path(row.ca);
    int asked = 0;
    if (row.key != Key::None) {
        options.certFile = certs.path("client.crt");
        options.keyFile = certs.path(row.key == Key::Locked ? "client_locked.key" : "client.key");
        // The lambda refers to options, asked and row by reference. They are declared before line
        // and so outlive it.
        options.askPassphrase = [&](const QString& keyFile) {
            ++asked;
            EXPECT_EQ(keyFile, options.keyFile);
            return row.answer;
        };
    }
    NetworkLine line;
    line.setOptions(options);
    const QString address = QStringLiteral("%1://localhost:%2").arg(row.scheme).arg(port);
    const std::vector<CommandPacket> frames = testFrames(4);
    // The block spans open, send and close because a refusal need not come from open. In TLS 1.3 a
    // client can finish its handshake before the server rejects a missing certificate, so those
    // rows expect kDeviceLost, not kOpenFailed.
    try {
        line.open(address, line38400());
        Pacer pacer;
        sendPaced(line, frames, pacer);
        line.close();
        // Reached only when nothing was thrown, so a row that expects a refusal fails here.
        EXPECT_EQ(row.refusal, 0) << "sent";
    } catch (const SerialError& e) {
        EXPECT_EQ(e.number(), row.refusal) << e.reasonEnglish().toStdString();
        EXPECT_TRUE(e.reasonEnglish().contains(QString::fromLatin1(row.why)))
            << e.reasonEnglish().toStdString();
        EXPECT_TRUE(e.reasonEnglish().contains(QStringLiteral("localhost:%1").arg(port)))
            << e.reasonEnglish().toStdString();
        // The message is shown to people, so the passphrase must not appear in it.
        EXPECT_FALSE(
            e.reasonEnglish().contains(QString::fromLatin1(TestCertificates::kPassphrase)));
    }
    // Exactly one question for a locked key, even when the answer was wrong: there is no second
    // try.
    EXPECT_EQ(asked, row.key == Key::Locked ? 1 : 0);
    settle(100);
    if (row.refusal == 0) {
        // Must be fatal: with fewer frames received, the loop below would index past the end.
        ASSERT_EQ(sign.frames().size(), frames.size()) << sign.rejects().size();
        for (std::size_t i = 0; i < frames.size(); ++i)
            EXPECT_EQ(sign.frames()[i].raw.toHex(), frames[i].toHex()) << i;
    } else {
        EXPECT_TRUE(sign.frames().empty());
    }
}

const QByteArray kRight = TestCertificates::kPassphrase;

INSTANTIATE_TEST_SUITE_P(
    Ser2net, NetworkLineTls,
    ::testing::Values(
        TlsCase{"verified", "tls", false, false, "ca.crt", Key::None, {}, 0, ""},
        TlsCase{"wrong_authority",
                "tls",
                false,
                false,
                "other_ca.crt",
                Key::None,
                {},
                serial_error::kOpenFailed,
                "failed verification"},
        TlsCase{"client_certificate", "tls", false, true, "ca.crt", Key::Plain, {}, 0, ""},
        TlsCase{"client_certificate_missing",
                "tls",
                false,
                true,
                "ca.crt",
                Key::None,
                {},
                serial_error::kDeviceLost,
                "lost"},
        TlsCase{"passphrase_asked", "tls", false, true, "ca.crt", Key::Locked, kRight, 0, ""},
        TlsCase{"passphrase_declined", "tls", false, true, "ca.crt", Key::Locked, std::nullopt,
                serial_error::kOpenFailed, "cannot be read"},
        TlsCase{"passphrase_wrong", "tls", false, true, "ca.crt", Key::Locked, QByteArray("not it"),
                serial_error::kOpenFailed, "cannot be read"},
        TlsCase{"rfc2217_client_certificate",
                "rfc2217+tls",
                true,
                true,
                "ca.crt",
                Key::Plain,
                {},
                0,
                ""},
        TlsCase{"rfc2217_client_certificate_missing",
                "rfc2217+tls",
                true,
                true,
                "ca.crt",
                Key::None,
                {},
                serial_error::kDeviceLost,
                "lost"}),
    [](const ::testing::TestParamInfo<TlsCase>& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace tavlo
