#include "protocol/command_packet.h"

#include <QProcess>

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

using namespace tavlo;

// What tavlo-sign-sim tells its user: one JSON line per frame, applied or rejected, and on exit
// what the sign holds with the rejects counted per kind.
TEST(SignSimProgram, LogsAndSumsUpEachKindOfReject) {
    QProcess sim;
    sim.start(QStringLiteral(TAVLO_BIN_DIR "/tavlo-sign-sim"), {});
    ASSERT_TRUE(sim.waitForReadyRead(5000));
    const QByteArray pty = sim.readLine().trimmed();
    const int fd = ::open(pty.constData(), O_WRONLY | O_NOCTTY);
    ASSERT_GE(fd, 0) << pty.constData();
    QByteArray noise(3000, '\x5A');
    const QByteArray stream = noise + QByteArray::fromHex("cc00018925") +
                              displaySettingsPacket({0, true}) + displaySettingsPacket({12, false});
    ASSERT_EQ(::write(fd, stream.constData(), static_cast<size_t>(stream.size())), stream.size());
    ::close(fd);

    QByteArray out;
    while (!out.contains("\"speed\":12") && sim.waitForReadyRead(10000)) out += sim.readAll();
    sim.terminate();
    ASSERT_TRUE(sim.waitForFinished(5000));
    out += sim.readAllStandardOutput();
    const QByteArray err = sim.readAllStandardError();

    EXPECT_TRUE(out.contains("{\"bytes\":\"5a 5a")) << out.constData();
    // However the reads split the noise, it is one reject.
    EXPECT_TRUE(out.contains("\"rejected\":\"wrong start\"")) << out.constData();
    EXPECT_TRUE(out.contains("\"rejected\":\"truncated\",\"size\":5")) << out.constData();
    EXPECT_TRUE(out.contains("\"rejected\":\"speed out of range\",\"size\":11")) << out.constData();
    EXPECT_TRUE(err.contains("frames applied: 1\n")) << err.constData();
    EXPECT_TRUE(err.contains("speed: 12, clock display: off\n")) << err.constData();
    EXPECT_TRUE(
        err.contains("frames rejected: 3\n  wrong start: 1\n  truncated: 1\n"
                     "  speed out of range: 1\n"))
        << err.constData();
}
