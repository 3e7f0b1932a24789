#pragma once

#include <QList>
#include <QString>

namespace tavlo {

// One WCH USB-serial adapter (the sign's CH340 cable) as the USB bus shows it.
struct WchAdapter {
    QString usbDevice;        // the bus's name of the USB device, e.g. "1-1.2"
    quint16 productId = 0;    // 0x7523 or 0x5523
    QString ttyName;          // "ttyUSB0" when the ch341 driver made a serial device, else empty
    QString interfaceDriver;  // driver holding the adapter's interface: "ch341", or "usbfs" when
                              // a program (brltty, usually) claimed it; empty when none
    QString devicePath;       // where the serial device should be, e.g. "/dev/ttyUSB0"
    bool deviceNodeExists = false;
    bool userMayOpen = false;  // this user has read and write access to devicePath
};

struct UsbSurvey {
    bool busReadable = false;  // false: no USB device list to read (not Linux, no sysfs)
    QList<WchAdapter> adapters;
};

// Lists the WCH adapters (vendor 1a86, products 7523 and 5523) on the USB bus, from
// <sysRoot>/bus/usb/devices/*, and checks the serial device of each under devRoot. Both roots are
// parameters so that tests can point them at fake trees.
UsbSurvey surveyWchAdapters(const QString& sysRoot = QStringLiteral("/sys"),
                            const QString& devRoot = QStringLiteral("/dev"));

enum class AdapterFinding {
    Unknown,       // the bus could not be read: nothing to say
    Ready,         // an adapter with a serial device this user may open
    NoAdapter,     // no WCH adapter on the bus
    NoTty,         // an adapter without a serial device: usually brltty claimed it
    NoDeviceNode,  // the kernel made ttyUSBn but the device file is missing
    NoAccess,      // the serial device is there but this user may not open it
};

struct AdapterDiagnosis {
    AdapterFinding finding = AdapterFinding::Unknown;
    QString message;  // Chinese line, CR LF, English line; empty when nothing needs doing
};

// What to tell the user about the adapters of a survey. With several adapters the most useful
// finding wins: one working adapter needs no message; otherwise a fix for a present serial
// device comes before one for an adapter without a device.
AdapterDiagnosis diagnoseAdapters(const UsbSurvey& survey);

// The message of a discovery that found no adapter, followed by what the bus tells about why
// when that names something the user can fix (an adapter without a serial device, no access).
QString withDiagnosis(const QString& message, const AdapterDiagnosis& diagnosis);

}  // namespace tavlo
