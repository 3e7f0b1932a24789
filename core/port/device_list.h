#pragma once

#include "port/adapter_diagnostics.h"

#include <QString>
#include <QtGlobal>

#include <vector>

namespace tavlo {

// What the USB bus says of a device; empty for a device that is not on USB.
struct UsbIdentity {
    quint16 vendorId = 0;
    quint16 productId = 0;
    QString serialNumber = {};
    QString location = {};  // where on the bus: the platform's device location
    bool operator==(const UsbIdentity&) const = default;
};

// One serial-port device that is present now.
struct SerialDevice {
    QString devicePath;    // what the port is opened by
    QString friendlyName;  // as the driver names it; empty when the device has no name
    // The COM number when this program named the device itself (a CH340 on Linux, a virtual
    // sign), so that nobody reads it back out of the name; 0 when only the driver's name tells.
    int comNumber = 0;
    UsbIdentity usb = {};
};

// The present serial-port devices in the order the platform lists them. A seam: the OS list
// cannot be steered from a test, so discovery is tested with scripted lists.
class DeviceList {
  public:
    virtual ~DeviceList() = default;
    virtual std::vector<SerialDevice> presentDevices() const = 0;
    // What the USB bus says about adapters, to explain an empty list; by default nothing.
    virtual AdapterDiagnosis diagnoseAdapters() const { return {}; }
};

// The platform's own list, through QSerialPortInfo, and after it the virtual signs registered for
// the user.
class SystemDeviceList final : public DeviceList {
  public:
    std::vector<SerialDevice> presentDevices() const override;
    AdapterDiagnosis diagnoseAdapters() const override;
};

}  // namespace tavlo
