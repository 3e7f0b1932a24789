#include "pty_sign.h"

#include "common/sign_geometry.h"
#include "common/system_error_text.h"

#include <QJsonObject>

#include <fcntl.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>
#include <cerrno>

namespace tavlo {

PtySign::PtySign(QObject* parent) : QObject(parent) {
    char name[256] = {};
    termios raw{};
    cfmakeraw(&raw);
    // The virtual sign's own line, 38400 8N1 (a pseudo-terminal takes any rate): the build holds
    // the senders' figures to it.
    static_assert(kSignGeometry.baudRate == 38400 && kSignGeometry.dataBits == 8 &&
                  kSignGeometry.parity == 'N' && kSignGeometry.stopBits == 1);
    cfsetispeed(&raw, B38400);
    cfsetospeed(&raw, B38400);
    raw.c_cflag |= CS8 | CLOCAL | CREAD;
    if (::openpty(&master_, &slave_, name, &raw, nullptr) != 0) {
        // The simulator speaks English: its line takes the system's English text.
        error_ = systemErrorText(errno).english;
        master_ = slave_ = -1;
        return;
    }
    path_ = QString::fromLocal8Bit(name);
    // The sign keeps its own handle on the line open, so that the host closing its end between
    // commands is not a hang-up on ours.
    ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
    ::fcntl(master_, F_SETFD, FD_CLOEXEC);
    ::fcntl(slave_, F_SETFD, FD_CLOEXEC);
    // Without the watch (no inotify instance left) the sign still works; only a host's
    // exclusive mark then outlives it until the sign ends.
    peers_ = std::make_unique<LinePeers>(path_, slave_);
    connect(peers_.get(), &LinePeers::handleClosed, this, &PtySign::dropStaleExclusiveMark);
    notifier_ = std::make_unique<QSocketNotifier>(master_, QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, &PtySign::readAvailable);
    idleCheck_.setSingleShot(true);
    idleCheck_.setTimerType(Qt::PreciseTimer);
    connect(&idleCheck_, &QTimer::timeout, this, &PtySign::checkLineIdle);
}

PtySign::~PtySign() {
    vanish();
}

void PtySign::vanish() {
    idleCheck_.stop();
    notifier_.reset();
    peers_.reset();
    if (master_ >= 0) ::close(master_);
    if (slave_ >= 0) ::close(slave_);
    master_ = slave_ = -1;
}

// Looks for other handles only while there is a mark to take off: a look goes through every
// process's open files.
void PtySign::dropStaleExclusiveMark() {
    int mark = 0;
    if (slave_ < 0 || ::ioctl(slave_, TIOCGEXCL, &mark) != 0 || mark == 0) return;
    if (peers_->othersOpen() == 0) ::ioctl(slave_, TIOCNXCL);
}

void PtySign::holdLine(bool held) {
    if (slave_ >= 0) ::tcflow(slave_, held ? TCOOFF : TCOON);
}

void PtySign::readAvailable() {
    if (master_ < 0) return;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(master_, buffer, sizeof buffer);
        if (n <= 0) break;
        bytesReceived_ += n;
        sinceLastByte_.start();
        handle(parser_.feed(QByteArrayView(buffer, n)));
    }
    if (parser_.pending() > 0 && !idleCheck_.isActive()) idleCheck_.start(kLineIdleGap);
}

// The timer only says when to look: bytes that arrived meanwhile are read first, and the
// decision is the parser's rule on what is held and how long the line has been quiet.
void PtySign::checkLineIdle() {
    readAvailable();
    if (parser_.pending() == 0) return;
    const std::chrono::milliseconds quiet{sinceLastByte_.elapsed()};
    if (lineIdleEndsFrame(parser_.pending(), quiet)) {
        handle(parser_.lineIdle());
    } else {
        idleCheck_.start(kLineIdleGap - quiet);
    }
}

void PtySign::handle(const std::vector<ParseEvent>& events) {
    for (const ParseEvent& ev : events) {
        if (ev.ok) {
            frames_.push_back(ev.frame);
            const QJsonObject log = model_.apply(ev.frame);
            if (!answer_.isEmpty()) sendToHost(answer_);
            emit frameApplied(log);
        } else {
            rejects_.record(ev);
            emit frameRejected(ev);
        }
    }
}

void PtySign::sendToHost(const QByteArray& bytes) {
    if (master_ < 0) return;
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n =
            ::write(master_, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
        if (n <= 0) break;
        done += n;
    }
}

}  // namespace tavlo
