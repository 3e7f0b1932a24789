#include "friendly_name.h"

#include "port_names.h"

namespace tavlo {

namespace {
constexpr quint16 kWchVendor = 0x1a86;
constexpr quint16 kCh340Products[] = {0x7523, 0x5523};

bool isCh340(const PortFields& port) {
    if (!port.hasIds || port.vendorId != kWchVendor) return false;
    for (quint16 product : kCh340Products) {
        if (port.productId == product) return true;
    }
    return false;
}
}  // namespace

// Linux has no driver-given friendly names. A CH340 is named as the Windows driver would name
// it, with the COM number its ttyUSB device stands for, so that discovery finds it and the port
// it reports opens that very device. Other ports keep what Linux says about them.
QString friendlyName(const PortFields& port) {
    const int com = comNumberOfPath(port.systemLocation);
    if (isCh340(port) && com > 0) {
        return QStringLiteral("USB-SERIAL CH340 (COM%1)").arg(com);
    }
    if (port.description.isEmpty()) return port.systemLocation;
    return port.description + QStringLiteral(" (") + port.systemLocation + QLatin1Char(')');
}

}  // namespace tavlo
