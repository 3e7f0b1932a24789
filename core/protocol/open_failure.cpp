/*
 * Sorts Qt's open errors into serial_error numbers and returns the SerialError for the caller to
 * throw.
 */
#include "protocol/open_failure.h"

namespace tavlo {

SerialError openFailure(QSerialPort::SerialPortError error, const QString& path, const QString& why,
                        const std::function<PortAccess(const QString&)>& accessOf) {
    switch (error) {
        case QSerialPort::DeviceNotFoundError:
            return SerialError(serial_error::kNoSuchPort, path);
        case QSerialPort::OpenError:
            return SerialError(serial_error::kPortInUse, path);
        case QSerialPort::PermissionError:
            if (!accessOf(path).userMayOpen) return SerialError(serial_error::kNoPermission, path);
            return SerialError(serial_error::kPortInUse, path);
        default:
            // The path stays in the detail ("path: why"), where SerialLine::throwOpenFailure
            // replaces it with the port's name.
            return SerialError(serial_error::kOpenFailed, QStringLiteral("%1: %2").arg(path, why));
    }
}

}  // namespace tavlo
