#include "port/port_hold.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace tavlo {

namespace {

// Where serial programs put their lock files (Qt looks in the same places, in this order).
const char* const kLockFolders[] = {
    "/var/lock",  "/run/lock", "/var/lock/lockdev", "/var/spool/locks", "/var/spool/uucp",
    "/etc/locks", "/tmp",      "/var/tmp"};

bool processAlive(qint64 pid) {
    if (pid <= 0) return false;
    // EPERM: the process exists but belongs to someone else.
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

// The first lock file that still holds the device; stale ones met on the way are removed, as
// the serial programs' convention allows.
PortHold heldByLockFile(const QString& devicePath) {
    const QStringList names = lockFileNames(devicePath, QFileInfo(devicePath).canonicalFilePath());
    for (const char* folder : kLockFolders) {
        for (const QString& name : names) {
            const QString path = QString::fromLatin1(folder) + QLatin1Char('/') + name;
            QFile lock(path);
            if (!lock.exists()) continue;
            if (!lock.open(QIODevice::ReadOnly)) {
                // Whose it is cannot be told, so it is not ours to take.
                return {PortHolder::LockFile, QStringLiteral("锁文件 %1 无法读取").arg(path),
                        QStringLiteral("its lock file %1 cannot be read").arg(path)};
            }
            const QByteArray content = lock.read(128);
            lock.close();
            const LockFilePid owner = readLockFilePid(content);
            const qint64 pid = owner.pid;
            const qint64 ageMs =
                QFileInfo(path).lastModified().msecsTo(QDateTime::currentDateTime());
            if (judgeLockFile(content, processAlive(pid), ageMs) == LockFileVerdict::Stale) {
                if (QFile::remove(path)) continue;
                // Another user's leftover in a sticky folder: only its owner or root may clear it.
                return {PortHolder::LockFile,
                        QStringLiteral("锁文件 %1 已失效，但无法删除").arg(path),
                        QStringLiteral("its stale lock file %1 cannot be removed").arg(path)};
            }
            if (owner.owner == LockOwner::Unknown) {
                return {PortHolder::LockFile,
                        QStringLiteral("锁文件 %1 未写明可查的进程").arg(path),
                        QStringLiteral("its lock file %1 names no process that can be checked")
                            .arg(path)};
            }
            if (owner.owner == LockOwner::Named) {
                return {PortHolder::LockFile,
                        QStringLiteral("进程 %1 持有锁文件 %2").arg(pid).arg(path),
                        QStringLiteral("process %1 holds its lock file %2").arg(pid).arg(path)};
            }
            return {PortHolder::LockFile, QStringLiteral("锁文件 %1 正在使用").arg(path),
                    QStringLiteral("its lock file %1 is in use").arg(path)};
        }
    }
    return {};
}

PortHold heldExclusively() {
    return {PortHolder::Exclusive, QStringLiteral("另一个程序以独占方式打开了它"),
            QStringLiteral("another program has it open exclusively")};
}

}  // namespace

PortClaim::~PortClaim() {
    release();
}

void PortClaim::release() {
    if (handle_ < 0) return;
    ::close(handle_);  // ends the flock with it
    handle_ = -1;
}

PortHold PortClaim::claim(const QString& devicePath) {
    release();
    if (PortHold hold = heldByLockFile(devicePath); hold.by != PortHolder::None) return hold;

    // A descriptor of our own to ask the device with: no controlling terminal, no waiting for a
    // carrier, and nothing read, written or set through it.
    const QByteArray native = QFile::encodeName(devicePath);
    const int fd = ::open(native.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // EBUSY: opened exclusively by someone else. Anything else (no such device, no
        // permission) is for the real open to report.
        return errno == EBUSY ? heldExclusively() : PortHold{};
    }
    // Root may open a device another program holds with TIOCEXCL, so ask the flag itself.
    int exclusive = 0;
    if (::ioctl(fd, TIOCGEXCL, &exclusive) == 0 && exclusive != 0) {
        ::close(fd);
        return heldExclusively();
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
        ::close(fd);
        return {PortHolder::Flock, QStringLiteral("另一个程序锁定了它（flock）"),
                QStringLiteral("another program holds an exclusive lock on it (flock)")};
    }
    handle_ = fd;
    return {};
}

}  // namespace tavlo
