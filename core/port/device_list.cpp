#include "device_list.h"

#include "friendly_name.h"

#include <QSerialPortInfo>

namespace tavlo {

std::vector<SerialDevice> SystemDeviceList::presentDevices() const {
    std::vector<SerialDevice> devices;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
        PortFields fields;
        fields.portName = info.portName();
        fields.systemLocation = info.systemLocation();
        fields.description = info.description();
        fields.hasIds = info.hasVendorIdentifier() && info.hasProductIdentifier();
        if (fields.hasIds) {
            fields.vendorId = info.vendorIdentifier();
            fields.productId = info.productIdentifier();
        }
        devices.push_back({info.systemLocation(), friendlyName(fields)});
    }
    return devices;
}

AdapterDiagnosis SystemDeviceList::diagnoseAdapters() const {
    return tavlo::diagnoseAdapters(surveyWchAdapters());
}

}  // namespace tavlo
