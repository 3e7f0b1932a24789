#include "port/port_hold.h"

#include <gtest/gtest.h>

using namespace tavlo;

namespace {
QByteArray binaryPid(qint32 pid) {
    return QByteArray(reinterpret_cast<const char*>(&pid), sizeof pid);
}
}  // namespace

TEST(LockFile, PidInEachFormSerialProgramsWrite) {
    const struct {
        QByteArray content;
        qint64 pid;
    } cases[] = {
        {"      4321\n", 4321},         // minicom, lockdev, UUCP: "%10d\n"
        {"4321\n", 4321},               // the same unpadded
        {"4321\r\n", 4321},             // a carriage return before the line feed
        {"4321\ntavlo\nhost\n", 4321},  // Qt's lock file
        {binaryPid(4321), 4321},        // old HDB locks: the PID as 4 binary bytes
        {"", 0},                        // being written, or truncated
        {"\n\n", 0},                    // empty lines
        {"         0\n", 0},            // names no process
        {"     -4321\n", 0},            // nor does a negative one
        {"ttyUSB0 in use\n", 0},        // not a PID at all
    };
    for (const auto& c : cases)
        EXPECT_EQ(lockFilePid(c.content), c.pid) << c.content.toHex(' ').constData();
}

// A live process holds its port however old its lock; only a dead one's lock may be taken over.
TEST(LockFile, HeldOrStale) {
    constexpr qint64 kHour = 3600 * 1000;
    const struct {
        QByteArray content;
        bool pidAlive;
        qint64 ageMs;
        LockFileVerdict verdict;
    } cases[] = {
        {"      4321\n", true, 0, LockFileVerdict::Held},
        {"      4321\n", true, kHour, LockFileVerdict::Held},  // minicom left open all day
        {"      4321\n", false, 0, LockFileVerdict::Stale},    // its program crashed
        {"      4321\n", false, kHour, LockFileVerdict::Stale},
        {"4321\ntavlo\nhost\n", true, kHour, LockFileVerdict::Held},
        {binaryPid(4321), true, kHour, LockFileVerdict::Held},
        {binaryPid(4321), false, 0, LockFileVerdict::Stale},
        // No PID to ask about: a program may be writing it right now, or died long ago.
        {"", false, 0, LockFileVerdict::Held},
        {"", false, kUnnamedLockGraceMs - 1, LockFileVerdict::Held},
        {"", false, kUnnamedLockGraceMs, LockFileVerdict::Stale},
        {"garbage", false, -5000, LockFileVerdict::Held},  // dated in the future
    };
    for (const auto& c : cases) {
        EXPECT_EQ(judgeLockFile(c.content, c.pidAlive, c.ageMs), c.verdict)
            << c.content.toHex(' ').constData() << " alive " << c.pidAlive << " age " << c.ageMs;
    }
}

// Qt names the lock after the path below /dev, minicom and lockdev after the device's base name;
// a link such as /dev/serial/by-id/... is locked under the device it points to as well.
TEST(LockFile, NamesForADevice) {
    const struct {
        QString path;
        QString target;
        QStringList names;
    } cases[] = {
        {"/dev/ttyUSB0", "/dev/ttyUSB0", {"LCK..ttyUSB0"}},
        {"/dev/pts/3", "/dev/pts/3", {"LCK..pts_3", "LCK..3"}},
        {"/dev/serial/by-id/usb-1a86_USB_Serial-if00-port0",
         "/dev/ttyUSB1",
         {"LCK..serial_by-id_usb-1a86_USB_Serial-if00-port0", "LCK..usb-1a86_USB_Serial-if00-port0",
          "LCK..ttyUSB1"}},
        {"/tmp/ttyV0", "", {"LCK.._tmp_ttyV0", "LCK..ttyV0"}},  // a link to nothing
    };
    for (const auto& c : cases)
        EXPECT_EQ(lockFileNames(c.path, c.target), c.names) << c.path.toStdString();
}
