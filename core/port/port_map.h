#pragma once

#include "port/signs_list.h"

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
    // The TLS files of the network sign COMn leads to, where its registration names them.
    virtual TlsFiles tlsFiles(int comNumber) const {
        (void)comNumber;
        return {};
    }
};

// What COMn leads to, in this order: a running virtual sign registered as COMn (it is there only
// because the user started it, for now), then a network sign the user registered as COMn (kept
// until they remove it), then the adapter's device the platform names COMn. Each argument is
// empty where there is none.
QString resolveComPort(const QString& virtualSign, const QString& networkSign,
                       const QString& adapter);

// That order over the virtual signs (virtual_ports.h), the network signs (network_ports.h) and
// the platform's own naming (port_names.h).
class SystemPortMap final : public PortMap {
  public:
    QString devicePath(int comNumber) const override;
    TlsFiles tlsFiles(int comNumber) const override;
};

}  // namespace tavlo
