#include "passphrase_prompt.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace tavlo::cli {

std::optional<QByteArray> askPassphraseOnTerminal(const QString& keyFile) {
    // The terminal itself, not stdin: a text piped in is the message, never the passphrase.
    const int tty = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (tty < 0) return std::nullopt;
    const QByteArray prompt =
        QStringLiteral("密钥 %1 的密码 / Passphrase for the key %1: ").arg(keyFile).toUtf8();
    if (::write(tty, prompt.constData(), static_cast<size_t>(prompt.size())) < 0) {
        ::close(tty);
        return std::nullopt;
    }
    termios saved{};
    const bool echoOff = tcgetattr(tty, &saved) == 0;
    if (echoOff) {
        termios quiet = saved;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        tcsetattr(tty, TCSAFLUSH, &quiet);
    }
    QByteArray passphrase;
    char c = 0;
    bool ended = false;
    while (::read(tty, &c, 1) == 1) {
        if (c == '\n' || c == '\r') {
            ended = true;
            break;
        }
        passphrase.append(c);
    }
    if (echoOff) tcsetattr(tty, TCSAFLUSH, &saved);
    // The line end after the unechoed answer only tidies the terminal.
    if (::write(tty, "\n", 1) < 0) passphrase.squeeze();
    ::close(tty);
    if (!ended && passphrase.isEmpty()) return std::nullopt;
    return passphrase;
}

}  // namespace tavlo::cli
