#include "port/friendly_name.h"

namespace tavlo {

// The Ports class names a device "<device description> (COMn)"; a device without a description
// has no friendly name.
QString friendlyName(const PortFields& port) {
    if (port.description.isEmpty()) return {};
    return port.description + QStringLiteral(" (") + port.portName + QLatin1Char(')');
}

}  // namespace tavlo
