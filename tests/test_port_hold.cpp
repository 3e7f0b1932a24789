#include "port/port_hold.h"

#include <gtest/gtest.h>

using namespace tavlo;

namespace {
QByteArray binaryPid(qint32 pid) {
    return QByteArray(reinterpret_cast<const char*>(&pid), sizeof pid);
}
}  // namespace

// Every form serial programs write the owner in; whatever is no process ID is nobody's to judge.
TEST(LockFile, OwnerInEachFormSerialProgramsWrite) {
    const LockFilePid unnamed{LockOwner::Unnamed, 0};
    const LockFilePid unknown{LockOwner::Unknown, 0};
    const auto named = [](qint64 pid) { return LockFilePid{LockOwner::Named, pid}; };
    const struct {
        const char* name;
        QByteArray content;
        LockFilePid owner;
    } cases[] = {
        {"padded with line end (minicom, lockdev, UUCP)", "      4321\n", named(4321)},
        {"padded without line end", "      7245", named(7245)},
        {"bare with line end", "4321\n", named(4321)},
        {"bare without line end", "4626", named(4626)},
        {"carriage return and line feed", "4321\r\n", named(4321)},
        {"Qt's three lines", "4321\ntavlo\nhost\n", named(4321)},
        {"binary (old HDB locks)", binaryPid(4321), named(4321)},
        {"binary whose bytes are line ends", binaryPid(0x0a0a), named(0x0a0a)},
        {"binary at the highest PID", binaryPid(kHighestPid), named(kHighestPid)},
        {"highest PID as text", "4194304\n", named(kHighestPid)},
        {"empty: being written", "", unnamed},
        {"blank lines", "\n\n", unnamed},
        {"only padding", "          ", unnamed},
        {"zero", "         0\n", unknown},
        {"negative", "     -4321\n", unknown},
        {"beyond the highest PID", "4194305\n", unknown},
        {"beyond 32 bits, would wrap to 100000", "4295067296\n", unknown},
        {"beyond 32 bits, would wrap to 1", "4294967297", unknown},
        {"very long number", "123456789012345678901234567890\n", unknown},
        {"binary zero", binaryPid(0), unknown},
        {"binary negative", binaryPid(-4321), unknown},
        {"binary beyond the highest PID", binaryPid(kHighestPid + 1), unknown},
        {"not a PID at all", "ttyUSB0 in use\n", unknown},
        {"number and words on one line", "4321 minicom\n", unknown},
        {"four letters", "abcd", unknown},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(readLockFilePid(c.content), c.owner) << c.content.toHex(' ').constData();
    }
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
        {"", false, -5000, LockFileVerdict::Held},  // dated in the future
        // A number that is no process: nobody can say whose it is, so it stays, however old.
        {"4295067296\n", false, kHour, LockFileVerdict::Held},
        {"garbage", false, kHour, LockFileVerdict::Held},
        {"         0\n", false, kHour, LockFileVerdict::Held},
        {"4626", true, kHour, LockFileVerdict::Held},
        {"4626", false, kHour, LockFileVerdict::Stale},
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
