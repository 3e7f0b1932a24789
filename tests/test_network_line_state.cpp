// A serial device server that watches its own line: it answers RFC 2217's line setup and reports
// NOTIFY-LINESTATE with the transmitter empty once the bytes it was given are out. ser2net on a
// pseudo-terminal cannot see its line and never reports, so a scripted server stands in for such
// a converter here; what the sender makes of the reports is the code under test.
#include "network_frames.h"
#include "protocol/network_line.h"
#include "protocol/pacer.h"
#include "protocol/serial_error.h"
#include "protocol/telnet_codec.h"
#include "run_program.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <vector>

using namespace tavlo;
using namespace tavlo::test;

namespace {

using Clock = std::chrono::steady_clock;

const QString kTavlo = QStringLiteral(TAVLO_BIN_DIR "/tavlo");

// One client at a time. `reportDelayMs` after each piece of data arrives, the server reports
// its transmitter empty; with `reportsData` false it reports only once, after the setup, and
// never again: its line took nothing.
class LineStateServer {
  public:
    static constexpr int kReportDelayMs = 150;

    explicit LineStateServer(bool reportsData) : reportsData_(reportsData) {
        QObject::connect(&server_, &QTcpServer::newConnection, [this] { accept(); });
        server_.listen(QHostAddress::LocalHost);
    }
    quint16 port() const { return server_.serverPort(); }
    QString address() const { return QStringLiteral("rfc2217://127.0.0.1:%1").arg(port()); }
    // The data bytes the line got, telnet's doubling undone.
    const QByteArray& data() const { return data_; }

  private:
    void accept() {
        client_.reset(server_.nextPendingConnection());
        decoder_ = TelnetDecoder();
        QObject::connect(client_.get(), &QTcpSocket::readyRead, [this] { read(); });
    }

    void read() {
        const TelnetDecoded decoded = decoder_.feed(client_->readAll());
        for (const TelnetEvent& e : decoded.events) {
            if (e.kind != TelnetEvent::Kind::ComPort) continue;
            client_->write(comPortCommand(
                static_cast<std::uint8_t>(e.command + telnet::kServerOffset), e.value));
            // The mask is the last of the setup: the line is idle, its transmitter empty.
            if (e.command == telnet::kSetLineStateMask) reportEmpty();
        }
        if (decoded.data.isEmpty()) return;
        data_ += decoded.data;
        if (reportsData_)
            QTimer::singleShot(kReportDelayMs, client_.get(), [this] { reportEmpty(); });
    }

    void reportEmpty() {
        client_->write(comPortCommand(telnet::kNotifyLineState + telnet::kServerOffset,
                                      QByteArray(1, char(telnet::kTransmitterEmpty))));
    }

    bool reportsData_;
    QTcpServer server_;
    std::unique_ptr<QTcpSocket> client_;
    TelnetDecoder decoder_;
    QByteArray data_;
};

bool waitSent(NetworkLine& line, Pacer& pacer) {
    return pacer.waitUntil(
        [&line] {
            line.handOff();
            return line.bytesNotSent() == 0;
        },
        NetworkLine::kAckBoundMs);
}

// With a server that reports its line, a frame counts as sent only once the line reported its
// transmitter empty after it, never at the acknowledgement (which comes within a millisecond
// here): the outcome may then say the frames reached the line.
TEST(NetworkLineState, AFrameIsSentOnlyWhenTheLineReportsItsTransmitterEmpty) {
    LineStateServer server(true);
    ASSERT_NE(server.port(), 0);
    NetworkLine line;
    line.open(server.address(), line38400());
    ASSERT_TRUE(line.isOpen());
    EXPECT_EQ(line.reach(), NetworkReach::Line);

    Pacer pacer;
    const std::vector<CommandPacket> frames = testFrames(3);
    QByteArray sent;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const Clock::time_point written = Clock::now();
        line.write(frames[i]);
        ASSERT_TRUE(waitSent(line, pacer)) << "frame " << i;
        // The report comes kReportDelayMs after the bytes arrived, and they arrive after the
        // write: a machine that is slow only makes this later.
        EXPECT_GE(Clock::now() - written,
                  std::chrono::milliseconds(LineStateServer::kReportDelayMs))
            << "frame " << i << " counted sent before its line said so";
        sent += frames[i];
    }
    line.close();
    EXPECT_EQ(server.data().toHex(), sent.toHex());
}

// A line that never empties its transmitter: TCP acknowledges every byte, yet nothing is
// counted sent, and the frame ends as a stalled line naming the address.
TEST(NetworkLineState, ALineThatNeverReportsTheFrameOutIsStalled) {
    LineStateServer server(false);
    ASSERT_NE(server.port(), 0);
    NetworkLine line;
    line.open(server.address(), line38400());
    ASSERT_EQ(line.reach(), NetworkReach::Line);
    Pacer pacer;
    line.write(testFrames(1).front());
    EXPECT_FALSE(waitSent(line, pacer));
    EXPECT_EQ(server.data(), testFrames(1).front());  // the converter has it; the line does not
    try {
        line.close();
        ADD_FAILURE() << "closed as if the frame were out on the line";
    } catch (const SerialError& e) {
        EXPECT_EQ(e.number(), serial_error::kLineStalled);
        EXPECT_TRUE(serialErrorMessage(e).contains(server.address()))
            << serialErrorMessage(e).toStdString();
    }
}

// The command's outcome says how far the frames got: the line, with a server that reports it.
TEST(NetworkLineState, TheCommandSaysTheSettingReachedTheLine) {
    LineStateServer server(true);
    ASSERT_NE(server.port(), 0);
    const ProgramResult r =
        runProgram(kTavlo, {"settings", "--port", server.address(), "--speed", "5"});
    ASSERT_EQ(r.exitCode, 0) << r.failure().toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("reached the line"))) << r.out.toStdString();
    EXPECT_FALSE(server.data().isEmpty());
}

}  // namespace
