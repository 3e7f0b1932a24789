#include "protocol/command_packet.h"
#include "pty_sign.h"
#include "sign_fixture.h"

#include <QElapsedTimer>
#include <QProcess>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <thread>

using namespace tavlo;
using namespace tavlo::test;

namespace {

// The host's end of the line, written raw: bytes no command of the programs would send.
class RawLine {
  public:
    explicit RawLine(const QString& path)
        : fd_(::open(path.toLocal8Bit().constData(), O_WRONLY | O_NOCTTY)) {}
    ~RawLine() {
        if (fd_ >= 0) ::close(fd_);
    }
    bool isOpen() const { return fd_ >= 0; }
    bool write(const QByteArray& bytes) const {
        qsizetype done = 0;
        while (done < bytes.size()) {
            const ssize_t n =
                ::write(fd_, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
            if (n <= 0) return false;
            done += n;
        }
        return true;
    }

  private:
    int fd_;
};

// Runs the event loop until `done` holds; false after 30 s (a hung sign, not a slow machine).
bool waitFor(const std::function<bool()>& done) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > 30000) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

QByteArray garbage(int size) {
    QByteArray out(size, '\0');
    for (int i = 0; i < size; ++i) out[i] = static_cast<char>((i * 37 + 11) % 200);
    return out;
}

}  // namespace

using PtySignLine = SignFixture;

// A frame that stops half way is given up once the line has been quiet, and what comes next is
// a fresh frame.
TEST_F(PtySignLine, AQuietLineEndsAPartialFrame) {
    RawLine line(sign->path());
    ASSERT_TRUE(line.isOpen());
    std::array<std::uint8_t, kFullCellBytes> glyph{};
    const CommandPacket cell = fullCellPacket(0x0100, glyph);
    QElapsedTimer sinceWrite;
    sinceWrite.start();
    ASSERT_TRUE(line.write(cell.left(20)));
    ASSERT_TRUE(waitFor([&] { return !sign->rejects().empty(); }));
    EXPECT_GE(sinceWrite.elapsed(), kLineIdleGap.count());
    EXPECT_EQ(sign->rejects().count(RejectReason::Truncated), 1);
    EXPECT_EQ(sign->rejects().recent().back().head, cell.left(20));

    ASSERT_TRUE(line.write(displaySettingsPacket({5, false})));
    ASSERT_TRUE(waitFor([&] { return sign->model().framesApplied() == 1; }));
    EXPECT_EQ(sign->model().speed(), 5);
    EXPECT_EQ(sign->rejects().size(), 1u);
}

// A flood of noise that ends in the header of a frame, then good frames: each is applied, and
// the noise and the cut header are counted apart.
TEST_F(PtySignLine, GoodFramesAfterAFloodAreApplied) {
    RawLine line(sign->path());
    ASSERT_TRUE(line.isOpen());
    QByteArray stream = garbage(5000) + QByteArray::fromHex("cc000189");
    for (int speed : {7, 8, 9}) stream += displaySettingsPacket({speed, true});
    ASSERT_TRUE(line.write(stream));
    ASSERT_TRUE(waitFor([&] { return sign->model().framesApplied() == 3; }));
    EXPECT_EQ(sign->model().speed(), 9);
    EXPECT_EQ(sign->rejects().count(RejectReason::WrongStart), 1);
    EXPECT_EQ(sign->rejects().count(RejectReason::Truncated), 1);
    EXPECT_EQ(sign->rejects().size(), 2u);
    EXPECT_EQ(sign->rejects().summary().toStdString(),
              "frames rejected: 2\n  wrong start: 1\n  truncated: 1\nbytes dropped: 5004");
    EXPECT_TRUE(sign->model().summary().startsWith(QStringLiteral("frames applied: 3\n")));
}

// Every reject is counted, but only the latest are kept, each with its first bytes: a long
// flood costs the sign a fixed amount of memory.
TEST_F(PtySignLine, ManyRejectsKeepTheLogBounded) {
    RawLine line(sign->path());
    ASSERT_TRUE(line.isOpen());
    constexpr int kBadSpeeds = 200'000;
    constexpr int kBadChecks = 200'000;
    QByteArray stream;
    for (int i = 0; i < kBadSpeeds; ++i) stream += displaySettingsPacket({100 + i % 150, true});
    CommandPacket badCheck = displaySettingsPacket({10, true});
    badCheck[10] = static_cast<char>(badCheck[10] ^ 0x01);
    for (int i = 0; i < kBadChecks; ++i) stream += badCheck;
    stream += garbage(1 << 20);  // one long run of noise is one reject
    stream += displaySettingsPacket({42, true});

    std::thread writer([&] { line.write(stream); });
    const bool done = waitFor([&] { return sign->model().framesApplied() == 1; });
    writer.join();
    ASSERT_TRUE(done);
    EXPECT_EQ(sign->model().speed(), 42);
    const RejectLog& log = sign->rejects();
    EXPECT_EQ(log.count(RejectReason::SpeedOutOfRange), kBadSpeeds);
    EXPECT_EQ(log.count(RejectReason::WrongCheck), kBadChecks);
    EXPECT_EQ(log.count(RejectReason::WrongStart), 1);
    EXPECT_EQ(log.size(), std::size_t{kBadSpeeds + kBadChecks + 1});
    ASSERT_EQ(log.recent().size(), RejectLog::kRecentKept);
    qsizetype stored = 0;
    for (const RejectLog::Entry& e : log.recent()) stored += e.head.size();
    EXPECT_LE(stored, static_cast<qsizetype>(RejectLog::kRecentKept) * RejectLog::kBytesKept);
    const RejectLog::Entry& noise = log.recent().back();
    EXPECT_EQ(noise.reason, RejectReason::WrongStart);
    EXPECT_EQ(noise.head.size(), RejectLog::kBytesKept);
    EXPECT_EQ(noise.head.capacity(), RejectLog::kBytesKept);
    EXPECT_GT(noise.size, RejectLog::kBytesKept);
}

namespace {

// The exclusive mark on the line as a newcomer finds it: 1 set, 0 clear, -1 when the open is
// refused (the mark keeps out everyone but root).
int exclusiveMarkSeen(const QString& path) {
    const int fd = ::open(path.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return -1;
    int mark = -1;
    if (::ioctl(fd, TIOCGEXCL, &mark) != 0) mark = -1;
    ::close(fd);
    return mark;
}

}  // namespace

// A host that opened the line exclusively and was killed leaves it as a real adapter's last close
// does: the mark goes once no host handle is left, so the next program may open it.
TEST_F(PtySignLine, AKilledHostsExclusiveMarkGoesWithTheLastHandle) {
    ASSERT_TRUE(sign->watchesHosts()) << sign->hostWatchError().toStdString();
    for (const bool otherHandleOpen : {false, true}) {
        SCOPED_TRACE(otherHandleOpen ? "another handle stays open" : "the only handle");
        const int other = otherHandleOpen
                              ? ::open(sign->path().toLocal8Bit().constData(), O_RDWR | O_NOCTTY)
                              : -1;
        QProcess holder;
        holder.start(QStringLiteral(TAVLO_PORT_HOLDER),
                     {sign->path(), QStringLiteral("exclusive")});
        ASSERT_TRUE(waitFor([&] { return holder.canReadLine(); }));
        ASSERT_EQ(holder.readLine().trimmed(), "holding");
        EXPECT_NE(exclusiveMarkSeen(sign->path()), 0);
        holder.kill();
        ASSERT_TRUE(holder.waitForFinished(10000));
        ASSERT_EQ(holder.exitStatus(), QProcess::CrashExit);
        if (otherHandleOpen) {
            processEventsFor(100);  // shows that the mark stays while a handle is open
            EXPECT_NE(exclusiveMarkSeen(sign->path()), 0) << "the mark went with a handle open";
            ::close(other);
        }
        EXPECT_TRUE(waitFor([&] { return exclusiveMarkSeen(sign->path()) == 0; }));

        // The next host opens the line exclusively and is refused nothing.
        QProcess next;
        next.start(QStringLiteral(TAVLO_PORT_HOLDER), {sign->path(), QStringLiteral("exclusive")});
        ASSERT_TRUE(waitFor([&] { return next.canReadLine(); }));
        EXPECT_EQ(next.readLine().trimmed(), "holding");
        next.closeWriteChannel();
        ASSERT_TRUE(next.waitForFinished(10000));
    }
}
