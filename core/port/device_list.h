#pragma once

#include <QString>

#include <vector>

namespace tavlo {

// One serial-port device that is present now.
struct SerialDevice {
    QString devicePath;    // what the port is opened by
    QString friendlyName;  // as the driver names it; empty when the device has no name
};

// The present serial-port devices in the order the platform lists them. A seam: the OS list
// cannot be steered from a test, so discovery is tested with scripted lists.
class DeviceList {
  public:
    virtual ~DeviceList() = default;
    virtual std::vector<SerialDevice> presentDevices() const = 0;
};

// The platform's own list, through QSerialPortInfo.
class SystemDeviceList final : public DeviceList {
  public:
    std::vector<SerialDevice> presentDevices() const override;
};

}  // namespace tavlo
