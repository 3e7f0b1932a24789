// Holds a serial port as another program would, until its standard input closes.
//
//   tavlo-port-holder DEVICE [qt|lockfile|exclusive|flock]
//
// qt (default): QSerialPort's open, as another Qt program holds a port.
// lockfile: a UUCP lock file with this process's PID in the "%10d\n" form minicom and lockdev
//   write, dated a minute back (older than any "stale after" rule), and the device not opened.
// exclusive: the device opened with TIOCEXCL, as many serial programs do.
// flock: the device opened with an exclusive flock, as pyserial's exclusive mode does.
//
// Prints "holding" once it holds the port, and for every line read on its standard input one
// line with the state of its hold: "state EXCL FLAG SPEED", EXCL the device's TIOCGEXCL (-1 when
// the device is not open), FLAG its termios c_cflag and SPEED its output speed.
#include <QCoreApplication>
#include <QFile>
#include <QSerialPort>

#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>
#include <utime.h>

namespace {

// Where Qt and the serial programs look first, with Qt's name for the device.
QString lockFilePath(const QString& device) {
    QString name = device.startsWith(QStringLiteral("/dev/")) ? device.mid(5) : device;
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    return QStringLiteral("/var/lock/LCK..") + name;
}

void printState(int fd) {
    int exclusive = -1;
    termios t{};
    if (fd >= 0) {
        if (::ioctl(fd, TIOCGEXCL, &exclusive) != 0) exclusive = -1;
        ::tcgetattr(fd, &t);
    }
    std::printf("state %d %u %u\n", exclusive, static_cast<unsigned>(t.c_cflag),
                static_cast<unsigned>(cfgetospeed(&t)));
    std::fflush(stdout);
}

int openDevice(const char* device) {
    return ::open(device, O_RDWR | O_NOCTTY | O_NONBLOCK);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 2) return 2;
    const QString device = QString::fromLocal8Bit(argv[1]);
    const QByteArray mode = argc > 2 ? QByteArray(argv[2]) : QByteArray("qt");

    QSerialPort port;
    int fd = -1;
    QString lock;
    if (mode == "qt") {
        port.setPortName(device);
        if (!port.open(QIODevice::ReadWrite)) {
            std::printf("failed %s\n", qPrintable(port.errorString()));
            return 1;
        }
        fd = static_cast<int>(port.handle());
    } else if (mode == "lockfile") {
        lock = lockFilePath(device);
        QFile file(lock);
        if (!file.open(QIODevice::NewOnly | QIODevice::WriteOnly)) {
            std::printf("failed %s: %s\n", qPrintable(lock), qPrintable(file.errorString()));
            return 1;
        }
        char text[16];
        std::snprintf(text, sizeof text, "%10d\n", static_cast<int>(::getpid()));
        file.write(text);
        file.close();
        const time_t aMinuteAgo = ::time(nullptr) - 60;
        const utimbuf times{aMinuteAgo, aMinuteAgo};
        ::utime(QFile::encodeName(lock).constData(), &times);
    } else {
        fd = openDevice(argv[1]);
        const bool held = fd >= 0 && (mode == "exclusive" ? ::ioctl(fd, TIOCEXCL) == 0
                                      : mode == "flock"   ? ::flock(fd, LOCK_EX | LOCK_NB) == 0
                                                          : false);
        if (!held) {
            std::printf("failed %s\n", std::strerror(errno));
            return 1;
        }
    }
    std::printf("holding\n");
    std::fflush(stdout);

    char buffer[64];
    while (std::fgets(buffer, sizeof buffer, stdin)) printState(fd);

    if (!lock.isEmpty()) QFile::remove(lock);
    if (mode == "exclusive") ::ioctl(fd, TIOCNXCL);
    if (fd >= 0 && mode != "qt") ::close(fd);
    return 0;
}
