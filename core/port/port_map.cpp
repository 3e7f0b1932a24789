#include "port/port_map.h"

#include "port/port_names.h"
#include "port/sign_port.h"
#include "port/virtual_ports.h"

namespace tavlo {

// A virtual sign the user registered as COMn comes first: it is there only because the user
// started it.
QString SystemPortMap::devicePath(int comNumber) const {
    const QString registered = registeredVirtualPort(comNumber);
    return registered.isEmpty() ? comDevicePath(comNumber) : registered;
}

// The platform's own device stands for itself: it is what the dialout advice and the system's
// tools name.
QString PortMap::portLabel(int comNumber) const {
    const QString path = devicePath(comNumber);
    if (path.isEmpty() || path == comDevicePath(comNumber)) return path;
    return comName(comNumber) + QStringLiteral(" (") + path + QLatin1Char(')');
}

}  // namespace tavlo
