#include "port/port_access.h"

namespace tavlo {

// Windows has no per-user device rights for COM ports: a refused open means another program
// holds the port.
PortAccess checkPortAccess(const QString&) {
    return {};
}

}  // namespace tavlo
