#include "port/port_map.h"

#include "port/network_ports.h"
#include "port/port_names.h"
#include "port/sign_port.h"
#include "port/virtual_ports.h"

namespace tavlo {

QString resolveComPort(const QString& virtualSign, const QString& networkSign,
                       const QString& adapter) {
    if (!virtualSign.isEmpty()) return virtualSign;
    if (!networkSign.isEmpty()) return networkSign;
    return adapter;
}

QString SystemPortMap::devicePath(int comNumber) const {
    return resolveComPort(registeredVirtualPort(comNumber), registeredNetworkPort(comNumber),
                          comDevicePath(comNumber));
}

TlsFiles SystemPortMap::tlsFiles(int comNumber) const {
    // A running virtual sign stands before the registration, and has no TLS.
    if (!registeredVirtualPort(comNumber).isEmpty()) return {};
    const std::optional<NetworkPort> sign = registeredNetworkSign(comNumber);
    return sign ? sign->tls : TlsFiles{};
}

// The platform's own device stands for itself: it is what the dialout advice and the system's
// tools name.
QString PortMap::portLabel(int comNumber) const {
    const QString path = devicePath(comNumber);
    if (path.isEmpty() || path == comDevicePath(comNumber)) return path;
    return comName(comNumber) + QStringLiteral(" (") + path + QLatin1Char(')');
}

}  // namespace tavlo
