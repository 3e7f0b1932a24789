#pragma once

#include <QString>

namespace tavlo {

// Turns the COM number the windows show into the device path the OS opens.
// A seam: tests point a COM number at a pseudo-terminal.
class PortMap {
  public:
    virtual ~PortMap() = default;
    virtual QString devicePath(int comNumber) const = 0;
    // What messages call the port: "COMn", with the device after it where the COM number stands
    // for one the platform's naming would not give (a registered virtual sign), so that the user
    // reads the port they chose first.
    virtual QString portLabel(int comNumber) const;
};

// The platform's own naming (see port_names.h), after the virtual signs registered for the user
// (see virtual_ports.h).
class SystemPortMap final : public PortMap {
  public:
    QString devicePath(int comNumber) const override;
};

}  // namespace tavlo
