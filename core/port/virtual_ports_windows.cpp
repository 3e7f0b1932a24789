#include "port/virtual_ports.h"

namespace tavlo {

// The virtual sign runs on a pseudo-terminal, which Windows does not have: nothing is registered.
QString virtualPortFolder() {
    return {};
}

QString registeredVirtualPort(int) {
    return {};
}

std::vector<VirtualPort> registeredVirtualPorts() {
    return {};
}

VirtualPortRegistration::VirtualPortRegistration(int, const QString&)
    : error_(QStringLiteral("virtual signs are not available on this platform")) {}

VirtualPortRegistration::~VirtualPortRegistration() = default;

}  // namespace tavlo
