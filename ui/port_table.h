#pragma once

#include "port/port_discovery.h"

#include <QtGlobal>

#include <array>
#include <cstddef>
#include <vector>

namespace tavlo {

// The fixed interface of port discovery in the windows: the detection members of the main
// window (found_count, found_ports) and the chooser's table, 1-based with entry 0 for the count
// where get_port writes it, under the names the windows have always had. Discovery itself works
// on a plain list of ports (port_discovery.h); these tables are filled from it here, at the
// window's edge, and nowhere below.

// A port table as the window and the chooser keep it: entries 1..10 hold port numbers.
using PortTable = std::array<qint16, kFoundCapacity + 1>;

// The result of the last detection. Entries above found_count keep older values and are never
// read.
struct Detection {
    quint8 found_count = 0;
    PortTable found_ports{};
};

// Writes the ports a detection found (at most kFoundCapacity) into entries 1.. of the table.
inline void recordDetection(const std::vector<int>& found, Detection& detection) {
    detection.found_count = 0;
    for (const int port : found) {
        if (detection.found_count == kFoundCapacity) break;
        ++detection.found_count;
        detection.found_ports[static_cast<std::size_t>(detection.found_count)] =
            static_cast<qint16>(port);
    }
}

}  // namespace tavlo
