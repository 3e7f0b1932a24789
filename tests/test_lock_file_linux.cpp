// Lock files as other programs leave them, on a real pseudo-terminal: a live owner in any form
// keeps the port taken and its file in place, a dead one's file is cleared, and a file that names
// no process is left alone.
#include "port/port_hold.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include <cstdio>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>
#include <utime.h>

using namespace tavlo;

namespace {

// The far side of a pseudo-terminal, for a device path no other test uses.
class PtyDevice {
  public:
    PtyDevice() : master_(::posix_openpt(O_RDWR | O_NOCTTY)) {
        if (master_ >= 0 && ::grantpt(master_) == 0 && ::unlockpt(master_) == 0)
            path_ = QString::fromLocal8Bit(::ptsname(master_));
    }
    ~PtyDevice() {
        if (master_ >= 0) ::close(master_);
    }
    const QString& path() const { return path_; }

  private:
    int master_;
    QString path_;
};

QByteArray binaryPid(qint32 pid) {
    return QByteArray(reinterpret_cast<const char*>(&pid), sizeof pid);
}

}  // namespace

TEST(LockFileOnADevice, LiveOwnerInEveryFormHoldsTheDevice) {
    const QString folder = QStringLiteral("/var/lock");
    if (!QFileInfo(folder).isDir() || ::access("/var/lock", W_OK) != 0)
        GTEST_SKIP() << "this user may not write lock files in /var/lock";
    PtyDevice device;
    ASSERT_FALSE(device.path().isEmpty());
    const QString lock =
        folder + QStringLiteral("/") + lockFileNames(device.path(), device.path()).first();
    ASSERT_FALSE(QFile::exists(lock)) << lock.toStdString();

    // Another program that is running, and the ID of one that has ended.
    QProcess other;
    other.start(QStringLiteral("sleep"), {QStringLiteral("60")});
    ASSERT_TRUE(other.waitForStarted(5000));
    const auto live = static_cast<qint32>(other.processId());
    QProcess ended;
    ended.start(QStringLiteral("true"), {});
    ASSERT_TRUE(ended.waitForStarted(5000));
    const auto dead = static_cast<qint32>(ended.processId());
    ASSERT_TRUE(ended.waitForFinished(5000));
    ASSERT_NE(dead, 0);

    const auto text = [](const char* format, qint64 pid) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, format, static_cast<long long>(pid));
        return QByteArray(buffer);
    };
    const struct {
        const char* name;
        QByteArray content;
        bool held;  // and its file stays; otherwise it is cleared and the port claimed
    } cases[] = {
        {"padded with line end", text("%10lld\n", live), true},
        {"padded without line end", text("%10lld", live), true},
        {"bare without line end", text("%lld", live), true},
        {"Qt's three lines", text("%lld\nsleep\nhost\n", live), true},
        {"binary", binaryPid(live), true},
        {"dead, padded", text("%10lld\n", dead), false},
        {"dead, without line end", text("%lld", dead), false},
        {"dead, binary", binaryPid(dead), false},
        {"beyond 32 bits", text("%lld\n", 4294967296LL + live), true},
        {"not a PID", "in use\n", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile file(lock);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::NewOnly));
        file.write(c.content);
        file.close();
        // Older than any grace given to a lock being written.
        const QByteArray native = QFile::encodeName(lock);
        const time_t minuteAgo = ::time(nullptr) - 60;
        const utimbuf times{minuteAgo, minuteAgo};
        ASSERT_EQ(::utime(native.constData(), &times), 0);

        PortClaim claim;
        const PortHold hold = claim.claim(device.path());
        EXPECT_EQ(hold.by, c.held ? PortHolder::LockFile : PortHolder::None)
            << hold.english.toStdString();
        EXPECT_EQ(QFile::exists(lock), c.held);
        if (c.held) {
            EXPECT_TRUE(hold.english.contains(lock)) << hold.english.toStdString();
        }
        claim.release();
        QFile::remove(lock);
    }
    other.kill();
    other.waitForFinished(5000);
}
