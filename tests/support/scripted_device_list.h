#pragma once

#include "port/device_list.h"

#include <QStringList>

namespace tavlo::test {

// The device list a test wants the OS to have. Every device gets a pseudo path of its own.
class ScriptedDeviceList final : public DeviceList {
  public:
    std::vector<SerialDevice> presentDevices() const override { return devices; }
    AdapterDiagnosis diagnoseAdapters() const override { return diagnosis; }

    // Replaces the list with devices of these friendly names ("" for a device without one).
    void setNames(const QStringList& names) {
        devices.clear();
        for (int i = 0; i < names.size(); ++i) {
            devices.push_back({QStringLiteral("/dev/scripted%1").arg(i), names[i]});
        }
    }
    // Replaces the list with one CH340 adapter on each of these ports.
    void setAdapters(std::initializer_list<int> ports) {
        QStringList names;
        for (int port : ports) names << QStringLiteral("USB-SERIAL CH340 (COM%1)").arg(port);
        setNames(names);
    }

    std::vector<SerialDevice> devices;
    AdapterDiagnosis diagnosis;
};

}  // namespace tavlo::test
