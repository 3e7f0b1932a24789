#include "port_access.h"

#include <QFile>
#include <QFileInfo>

#include <unistd.h>

namespace tavlo {

PortAccess checkPortAccess(const QString& devicePath) {
    PortAccess result;
    const QByteArray native = QFile::encodeName(devicePath);
    result.userMayOpen = ::access(native.constData(), R_OK | W_OK) == 0;

    // UUCP-style lock file, as serial programs (Qt's included) leave it: /var/lock/LCK..ttyUSB0
    // holding the PID in text.
    QString name = devicePath;
    if (name.startsWith(QStringLiteral("/dev/"))) name = name.mid(5);
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    QFile lock(QStringLiteral("/var/lock/LCK..") + name);
    if (lock.open(QIODevice::ReadOnly)) {
        result.lockHolderPid = lock.readAll().trimmed().toLongLong();
    }
    return result;
}

}  // namespace tavlo
