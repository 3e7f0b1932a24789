#pragma once

#include <QString>

namespace tavlo {

// What the OS tells about one serial port, as QSerialPortInfo gives it.
struct PortFields {
    QString portName;        // "COM3", "ttyUSB0"
    QString systemLocation;  // "\\.\COM3", "/dev/ttyUSB0"
    QString description;
    bool hasIds = false;  // vendor and product ids known (a USB device)
    quint16 vendorId = 0;
    quint16 productId = 0;
};

// The port's friendly name in the form the CH340 driver gives it on Windows,
// "USB-SERIAL CH340 (COMn)", which port discovery looks for. Empty when the port has no name.
QString friendlyName(const PortFields& port);

}  // namespace tavlo
