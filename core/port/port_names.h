#pragma once

#include <QString>

namespace tavlo {

// COM number <-> device path, as the platform names serial ports.
// Windows: COMn is \\.\COMn. Linux: a CH340 is always a ttyUSB device, so COMn is /dev/ttyUSB(n-1).
QString comDevicePath(int comNumber);

// The COM number a device path stands for, or 0 when the path names no COM port of this platform.
int comNumberOfPath(const QString& devicePath);

}  // namespace tavlo
