#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace tavlo {

// What a UUCP lock file of a serial device (/var/lock/LCK..ttyUSB0) says.
enum class LockFileVerdict { Held, Stale };

// A lock file that names no process is taken as being written for this long, then as left over.
constexpr qint64 kUnnamedLockGraceMs = 30000;

// The names a lock file of the device can have: Qt's ("/dev/pts/3" -> "LCK..pts_3") and the base
// name minicom and lockdev use ("LCK..ttyUSB0"), for the path given and for `target`, the device
// it leads to (empty when unknown).
QStringList lockFileNames(const QString& devicePath, const QString& target);

// The highest process ID Linux ever hands out (PID_MAX_LIMIT, 2^22 on 64-bit kernels): a larger
// number in a lock file is no process, whatever else it is.
constexpr qint64 kHighestPid = 4194304;

// What a lock file says of its owner.
enum class LockOwner {
    Named,    // a process ID, to be asked whether it lives
    Unnamed,  // nothing yet: empty or blank, as while its program is writing it
    Unknown,  // something that is no process ID (0, negative, too large, text): not ours to judge
};

struct LockFilePid {
    LockOwner owner = LockOwner::Unnamed;
    qint64 pid = 0;  // set for Named only
    bool operator==(const LockFilePid&) const = default;
};

// Reads the owner of a lock file in every form serial programs write it: the ASCII PID padded
// ("%10d\n", minicom, lockdev, UUCP) or not, with a line end or without one ("4626"), Qt's
// "PID\nprogram\nhost\n", and the 4-byte binary PID of old HDB locks. A text never holds a NUL
// byte and a binary PID up to kHighestPid always does, so the two forms are never confused.
LockFilePid readLockFilePid(const QByteArray& content);

// Whether a lock file still holds its device. `pidAlive` says whether the process it names
// exists; `ageMs` is how long ago the file was written. A live process holds the device however
// old its lock; a dead one's lock is stale; an owner that cannot be asked holds it for good.
LockFileVerdict judgeLockFile(const QByteArray& content, bool pidAlive, qint64 ageMs);

// Who else holds a serial device.
enum class PortHolder {
    None,
    LockFile,   // a live process named in the device's lock file
    Exclusive,  // a program that opened it exclusively (TIOCEXCL on Linux)
    Flock,      // a program holding an exclusive flock on it (pyserial's exclusive mode)
};

struct PortHold {
    PortHolder by = PortHolder::None;
    QString chinese;  // who holds it, for the message: "进程 1234 持有锁文件 ..."
    QString english;
};

// This program's claim on one serial device for one session. Looking leaves another program's
// hold exactly as it was: nothing is written to the device and none of its settings changes.
class PortClaim {
  public:
    PortClaim() = default;
    ~PortClaim();
    PortClaim(const PortClaim&) = delete;
    PortClaim& operator=(const PortClaim&) = delete;

    // Looks for another program's hold on the device. When there is none, removes a stale lock
    // file and keeps a hold of this program's own (on Linux an exclusive flock, so that programs
    // that ask the same way see the device as taken) until release().
    PortHold claim(const QString& devicePath);
    void release();

  private:
    int handle_ = -1;
};

}  // namespace tavlo
