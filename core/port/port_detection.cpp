#include "port/port_detection.h"

namespace tavlo {

PortDetection detectPorts(const std::vector<SerialDevice>& devices,
                          const std::function<AdapterDiagnosis()>& diagnose) {
    PortDetection detection;
    detection.found = findAdapterPorts(devices);
    detection.decision = decide(detection.found);
    if (detection.decision.outcome == DiscoveryOutcome::NoAdapter && diagnose)
        detection.decision.message = withDiagnosis(detection.decision.message, diagnose());
    return detection;
}

PortDetection detectPorts(const DeviceList& devices) {
    return detectPorts(devices.presentDevices(), [&devices] { return devices.diagnoseAdapters(); });
}

}  // namespace tavlo
