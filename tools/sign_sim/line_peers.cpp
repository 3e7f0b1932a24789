#include "line_peers.h"

#include <QDir>

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

namespace tavlo {

LinePeers::LinePeers(const QString& device, int ownHandle, QObject* parent)
    : QObject(parent), device_(device), ownHandle_(ownHandle) {
    watch_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (watch_ < 0) {
        error_ = QString::fromLocal8Bit(std::strerror(errno));
        return;
    }
    // Only closes: the kernel folds a close into an unread one just like it, so the events say
    // when to look, never how many handles there are.
    if (::inotify_add_watch(watch_, device.toLocal8Bit().constData(), IN_CLOSE) < 0) {
        error_ = QString::fromLocal8Bit(std::strerror(errno));
        ::close(watch_);
        watch_ = -1;
        return;
    }
    notifier_ = std::make_unique<QSocketNotifier>(watch_, QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, &LinePeers::readEvents);
}

LinePeers::~LinePeers() {
    notifier_.reset();
    if (watch_ >= 0) ::close(watch_);
}

int LinePeers::othersOpen() const {
    struct stat line {};
    if (::stat(device_.toLocal8Bit().constData(), &line) != 0) return 0;
    const QString self = QString::number(::getpid());
    int open = 0;
    const QStringList processes = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString& pid : processes) {
        if (pid.isEmpty() || !pid.front().isDigit()) continue;
        const QString fdDir = QStringLiteral("/proc/%1/fd").arg(pid);
        for (const QString& fd : QDir(fdDir).entryList(QDir::System | QDir::NoDotAndDotDot)) {
            if (pid == self && fd.toInt() == ownHandle_) continue;
            struct stat target {};
            // stat follows the link to the open file: a handle on the line is its device.
            if (::stat((fdDir + QLatin1Char('/') + fd).toLocal8Bit().constData(), &target) == 0 &&
                S_ISCHR(target.st_mode) && target.st_rdev == line.st_rdev)
                ++open;
        }
    }
    return open;
}

void LinePeers::readEvents() {
    alignas(inotify_event) char buffer[4096];
    bool closed = false;
    while (::read(watch_, buffer, sizeof buffer) > 0) closed = true;
    if (closed) emit handleClosed();
}

}  // namespace tavlo
