#include "port/device_list.h"

#include "port/friendly_name.h"
#include "port/port_discovery.h"
#include "port/virtual_ports.h"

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
    // The user's virtual signs, named as an adapter on their COM number is: detection finds them
    // as it finds a plugged-in adapter. Their path tells them apart.
    for (const VirtualPort& port : registeredVirtualPorts()) {
        devices.push_back({port.devicePath, kAdapterPrefix + QStringLiteral(" (COM") +
                                                QString::number(port.comNumber) +
                                                QLatin1Char(')')});
    }
    return devices;
}

AdapterDiagnosis SystemDeviceList::diagnoseAdapters() const {
    return tavlo::diagnoseAdapters(surveyWchAdapters());
}

}  // namespace tavlo
