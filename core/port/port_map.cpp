#include "port/port_map.h"

#include "port/port_names.h"
#include "port/virtual_ports.h"

namespace tavlo {

// A virtual sign the user registered as COMn comes first: it is there only because the user
// started it.
QString SystemPortMap::devicePath(int comNumber) const {
    const QString registered = registeredVirtualPort(comNumber);
    return registered.isEmpty() ? comDevicePath(comNumber) : registered;
}

}  // namespace tavlo
