#pragma once

#include "port/port_access.h"
#include "protocol/serial_error.h"

#include <QSerialPort>
#include <QString>

#include <functional>

namespace tavlo {

// How the link reports a device that would not open: Qt's error for `path` (with Qt's own text
// `why`) as the SerialError the commands show. Qt says PermissionError both for a port another
// program holds and for one this user may not open; `accessOf` tells them apart, so that only the
// second gets the no-permission message with its fix.
SerialError openFailure(
    QSerialPort::SerialPortError error, const QString& path, const QString& why,
    const std::function<PortAccess(const QString&)>& accessOf = checkPortAccess);

}  // namespace tavlo
