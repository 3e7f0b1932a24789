#include "port/friendly_name.h"

#include "port/ch340_ids.h"
#include "port/port_names.h"
#include "port/sign_port.h"

namespace tavlo {

namespace {
bool isCh340(const PortFields& port) {
    return port.hasIds && isCh340Ids(port.vendorId, port.productId);
}
}  // namespace

// Linux has no driver-given friendly names. A CH340 is named as the Windows driver would name
// it, with the COM number its ttyUSB device stands for, so that discovery finds it and the port
// it reports opens that very device. Other ports keep what Linux says about them.
QString friendlyName(const PortFields& port) {
    const int com = comNumberOfPath(port.systemLocation);
    if (isCh340(port) && com > 0) {
        return adapterFriendlyName(com);
    }
    if (port.description.isEmpty()) return port.systemLocation;
    return port.description + QStringLiteral(" (") + port.systemLocation + QLatin1Char(')');
}

}  // namespace tavlo
