#include "port/adapter_diagnostics.h"

namespace tavlo {

// Windows has no sysfs; the SetupAPI device list and the driver guide cover the adapter there,
// so the survey reports an unreadable bus and the diagnosis stays silent.
UsbSurvey surveyWchAdapters(const QString&, const QString&) {
    return {};
}

}  // namespace tavlo
