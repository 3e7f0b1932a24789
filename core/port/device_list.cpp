#include "port/device_list.h"

#include "port/ch340_ids.h"
#include "port/friendly_name.h"
#include "port/port_discovery.h"
#include "port/port_names.h"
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
        SerialDevice device{info.systemLocation(), friendlyName(fields)};
        // A CH340 stands for the COM number of its device, which its name was made from.
        if (fields.hasIds && isCh340Ids(fields.vendorId, fields.productId))
            device.comNumber = comNumberOfPath(fields.systemLocation);
        if (fields.hasIds) {
            device.usb = {fields.vendorId, fields.productId, info.serialNumber(),
                          info.systemLocation()};
        }
        devices.push_back(device);
    }
    // The user's virtual signs, named as an adapter on their COM number is: detection finds them
    // as it finds a plugged-in adapter. Their path tells them apart.
    for (const VirtualPort& port : registeredVirtualPorts()) {
        devices.push_back(
            {port.devicePath, adapterFriendlyName(port.comNumber), port.comNumber, {}});
    }
    return devices;
}

AdapterDiagnosis SystemDeviceList::diagnoseAdapters() const {
    return tavlo::diagnoseAdapters(surveyWchAdapters());
}

}  // namespace tavlo
