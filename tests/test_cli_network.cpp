// The CLI on a sign behind a real ser2net: the frames the sign stores are the ones a local line
// gives it, the outcome says how far they provably got, and a port nobody listens on ends the
// command on its error path naming the address.
#include "pty_sign.h"
#include "run_program.h"
#include "ser2net_bridge.h"
#include "wait_until.h"

#include <gtest/gtest.h>

#include <vector>

using namespace tavlo;
using namespace tavlo::test;

namespace {

const QString kTavlo = QStringLiteral(TAVLO_BIN_DIR "/tavlo");

std::vector<QByteArray> rawFrames(const PtySign& sign) {
    std::vector<QByteArray> raw;
    for (const DecodedFrame& f : sign.frames()) raw.push_back(f.raw);
    return raw;
}

TEST(CliNetwork, SendOverSer2netStoresTheFramesOfALocalLine) {
    // What the sign gets from a local line is what it must get over the network.
    const QStringList command = {"send", "--glyphs", "system", "--size", "16", "中A"};
    PtySign local;
    ASSERT_TRUE(local.isValid()) << local.error().toStdString();
    const ProgramResult direct =
        runProgram(kTavlo, QStringList(command) << "--port" << local.path());
    ASSERT_EQ(direct.exitCode, 0) << direct.err.toStdString();
    ASSERT_FALSE(local.frames().empty());

    struct Row {
        const char* name;
        const char* accepter;
        const char* scheme;
        const char* outcome;  // how far the frames provably got
    };
    const Row rows[] = {
        {"raw", "tcp", "tcp", "reached the converter"},
        // ser2net answers the line setup but sends no line-state reports: only what it
        // acknowledged is known.
        {"rfc2217", "telnet(rfc2217),tcp", "rfc2217", "reached the converter"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        PtySign sign;
        ASSERT_TRUE(sign.isValid()) << sign.error().toStdString();
        Ser2netBridge bridge;
        const quint16 port = freeLocalPort();
        ASSERT_TRUE(bridge.start(sign.path(), {{QString::fromLatin1(row.accepter), port}}))
            << bridge.error().toStdString();
        const QString address = QStringLiteral("%1://127.0.0.1:%2").arg(row.scheme).arg(port);
        const ProgramResult r = runProgram(kTavlo, QStringList(command) << "--port" << address);
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_TRUE(r.out.contains(QString::fromLatin1(row.outcome))) << r.out.toStdString();
        // ser2net may still be writing the last frame to the pseudo-terminal.
        waitUntil([&] { return sign.frames().size() >= local.frames().size(); });
        EXPECT_EQ(rawFrames(sign), rawFrames(local));
        EXPECT_EQ(sign.rejects().size(), 0u);
    }
}

TEST(CliNetwork, APortNobodyListensOnFailsNamingTheAddress) {
    const QString address = QStringLiteral("tcp://127.0.0.1:%1").arg(freeLocalPort());
    const ProgramResult r =
        runProgram(kTavlo, {"clock", "--port", address, "--time", "2024-12-25 23:59:08"});
    EXPECT_EQ(r.exitCode, 1) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(address)) << r.err.toStdString();
    EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
}

TEST(CliNetwork, NetworkOptionsAreReadOrRefused) {
    struct Case {
        const char* name;
        QStringList args;
        const char* onStderr;
    };
    const Case cases[] = {
        {"a port without its number", {"--port", "tcp://shop2"}, "--port takes"},
        {"a timeout of nothing", {"--port", "tcp://shop2:4001", "--timeout", "0"}, "--timeout"},
        {"a timeout in words", {"--port", "tcp://shop2:4001", "--timeout", "soon"}, "--timeout"},
        {"a certificate without its key",
         {"--port", "tls://shop2:4001", "--cert", "/nonexistent.pem"},
         "--cert and --key"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ProgramResult r = runProgram(kTavlo, QStringList{"clock"} << c.args << "--time"
                                                                        << "2024-12-25 23:59:08");
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_TRUE(r.err.contains(QString::fromLatin1(c.onStderr))) << r.err.toStdString();
    }
}

}  // namespace
