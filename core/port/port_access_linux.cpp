#include "port/port_access.h"

#include <QFile>

#include <unistd.h>

namespace tavlo {

PortAccess checkPortAccess(const QString& devicePath) {
    PortAccess result;
    const QByteArray native = QFile::encodeName(devicePath);
    result.userMayOpen = ::access(native.constData(), R_OK | W_OK) == 0;
    return result;
}

}  // namespace tavlo
