#pragma once

#include <QString>

namespace tavlo {

// What the OS says about a device that refused to open as "permission denied": either the user
// may not open it at all, or someone else holds it (port_hold.h tells who).
struct PortAccess {
    bool userMayOpen = true;  // read and write access for this user
};

PortAccess checkPortAccess(const QString& devicePath);

}  // namespace tavlo
