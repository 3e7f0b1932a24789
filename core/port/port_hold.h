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

// The process a lock file names, or 0 when it names none. Reads the ASCII PID ("%10d\n") that
// minicom, lockdev and the UUCP programs write, Qt's "PID\nprogram\nhost\n", and the 4-byte
// binary PID of old HDB locks.
qint64 lockFilePid(const QByteArray& content);

// Whether a lock file still holds its device. `pidAlive` says whether the process
// lockFilePid(content) names exists; `ageMs` is how long ago the file was written. A live process
// holds the device however old its lock; a dead one's lock is stale.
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
