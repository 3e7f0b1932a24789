#pragma once

#include "port/device_list.h"

#include <QString>

namespace tavlo::cli {

// What `tavlo ports` prints for these devices: one line a port (adapters marked "*"), a blank
// line, and what port discovery concludes, in the words the windows use.
QString portsReport(const std::vector<SerialDevice>& devices,
                    const AdapterDiagnosis& diagnosis = {});

}  // namespace tavlo::cli
