#include "port/port_hold.h"

namespace tavlo {

// Windows opens a COM port for one program at a time and refuses every other open itself (the
// failure the link reports as "in use"); there is no lock file or advisory lock to look for.
PortClaim::~PortClaim() = default;

void PortClaim::release() {}

PortHold PortClaim::claim(const QString&) {
    return {};
}

}  // namespace tavlo
