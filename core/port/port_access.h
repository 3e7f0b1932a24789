#pragma once

#include <QString>

namespace tavlo {

// What the OS says about a device that refused to open as "permission denied": either the user
// may not open it at all, or someone else holds it.
struct PortAccess {
    bool userMayOpen = true;   // read and write access for this user
    qint64 lockHolderPid = 0;  // process named in the device's lock file, 0 when none
};

PortAccess checkPortAccess(const QString& devicePath);

}  // namespace tavlo
