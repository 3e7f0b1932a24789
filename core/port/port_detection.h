#pragma once

#include "port/adapter_diagnostics.h"
#include "port/device_list.h"
#include "port/port_discovery.h"

#include <functional>
#include <vector>

namespace tavlo {

// One detection of the sign's adapter (the windows' find-port button, `tavlo ports`): the
// adapters found among the present devices and what that leads to.
struct PortDetection {
    std::vector<int> found;  // in the order found, at most kFoundCapacity
    // The adapter's port (OneAdapter: it becomes the current port), the chooser (Several), or
    // the message alone. A detection that found nothing says also what the USB bus tells about
    // why, when that names something the user can fix.
    DiscoveryDecision decision;
};

// Detects among `devices`; `diagnose` is asked only when no adapter was found, since it reads
// the bus.
PortDetection detectPorts(const std::vector<SerialDevice>& devices,
                          const std::function<AdapterDiagnosis()>& diagnose);
PortDetection detectPorts(const DeviceList& devices);

}  // namespace tavlo
