#include "port/virtual_ports.h"

#include "common/system_error_text.h"
#include "port/port_discovery.h"

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace tavlo {

namespace {

// Whether the folder is the user's own and closed to others' writing.
bool isOwnPrivateFolder(const QString& folder) {
    struct stat st {};
    if (::lstat(QFile::encodeName(folder).constData(), &st) != 0) return false;
    return S_ISDIR(st.st_mode) && st.st_uid == ::getuid() &&
           (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

QString entryPath(int comNumber) {
    return QDir(virtualPortFolder()).filePath(comName(comNumber));
}

// The sign that holds COMn keeps an exclusive flock on "COMn.lock" for as long as it runs: the
// lock goes with its process however it ends, where a link to its pseudo-terminal could outlive
// it and, the terminal's number given to another, lead somewhere else.
QString lockPath(const QString& path) {
    return path + QStringLiteral(".lock");
}

bool isHeld(const QString& lock) {
    const int fd = ::open(QFile::encodeName(lock).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return false;
    const bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return held;
}

// A registration whose sign is still running: a link to a device, its lock held.
bool isLive(const QString& path) {
    struct stat link {};
    struct stat target {};
    const QByteArray name = QFile::encodeName(path);
    return ::lstat(name.constData(), &link) == 0 && S_ISLNK(link.st_mode) &&
           ::stat(name.constData(), &target) == 0 && S_ISCHR(target.st_mode) &&
           isHeld(lockPath(path));
}

}  // namespace

// Without a runtime directory (a root shell, cron) a folder of the user's own in the temporary
// directory stands in; one that someone else made there is not used.
QString virtualPortFolder() {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty()) return QDir(runtime).filePath(QStringLiteral("tavlo"));
    return QDir(QDir::tempPath()).filePath(QStringLiteral("tavlo-%1").arg(::getuid()));
}

QString registeredVirtualPort(int comNumber) {
    const QString folder = virtualPortFolder();
    if (comNumber < 1 || folder.isEmpty() || !isOwnPrivateFolder(folder)) return {};
    const QString path = entryPath(comNumber);
    return isLive(path) ? path : QString();
}

std::vector<VirtualPort> registeredVirtualPorts() {
    std::vector<VirtualPort> ports;
    const QString folder = virtualPortFolder();
    if (folder.isEmpty() || !isOwnPrivateFolder(folder)) return ports;
    for (int n = 1; n <= kHighestPort; ++n) {
        const QString path = registeredVirtualPort(n);
        if (!path.isEmpty()) ports.push_back({n, path});
    }
    return ports;
}

VirtualPortRegistration::VirtualPortRegistration(int comNumber, const QString& device) {
    const QString folder = virtualPortFolder();
    if (const ComNameReading com = readComName(comName(comNumber), kHighestPort); com.port == 0) {
        error_ = com.error;
        return;
    }
    if (folder.isEmpty()) {
        error_ = QStringLiteral("there is no runtime folder for this user");
        return;
    }
    const QByteArray folderName = QFile::encodeName(folder);
    if (::mkdir(folderName.constData(), 0700) != 0 && errno != EEXIST) {
        error_ = QStringLiteral("cannot make %1: %2").arg(folder, systemErrorText(errno).english);
        return;
    }
    if (!isOwnPrivateFolder(folder)) {
        error_ = QStringLiteral("%1 is not this user's own private folder").arg(folder);
        return;
    }
    const QString path = entryPath(comNumber);
    const QByteArray name = QFile::encodeName(path);
    // Whoever holds the lock holds COMn: two signs never both do.
    lock_ = ::open(QFile::encodeName(lockPath(path)).constData(),
                   O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (lock_ < 0) {
        error_ = QStringLiteral("cannot make %1: %2")
                     .arg(lockPath(path), systemErrorText(errno).english);
        return;
    }
    if (::flock(lock_, LOCK_EX | LOCK_NB) != 0) {
        ::close(lock_);
        lock_ = -1;
        error_ = QStringLiteral("COM%1 is taken by another virtual sign (%2 -> %3)")
                     .arg(comNumber)
                     .arg(path, QFile::symLinkTarget(path));
        return;
    }
    // A link left by a sign that was killed leads nowhere of ours: replace it.
    ::unlink(name.constData());
    if (::symlink(QFile::encodeName(device).constData(), name.constData()) != 0) {
        error_ = QStringLiteral("cannot make %1: %2").arg(path, systemErrorText(errno).english);
        ::close(lock_);
        lock_ = -1;
        return;
    }
    path_ = path;
}

VirtualPortRegistration::~VirtualPortRegistration() {
    if (path_.isEmpty()) return;
    ::unlink(QFile::encodeName(path_).constData());
    ::unlink(QFile::encodeName(lockPath(path_)).constData());
    ::close(lock_);
    // The folder goes too when this was its last registration.
    ::rmdir(QFile::encodeName(virtualPortFolder()).constData());
}

}  // namespace tavlo
