/*
 * Finds CH340 adapters by walking the sysfs tree of USB devices and records how far each one got:
 * bound to a driver, given a tty, given a device node, open to this user. Each step fills fields
 * of one WchAdapter, and a step that finds nothing leaves the defaults, which diagnoseAdapters()
 * later reads as the finding.
 */
#include "port/adapter_diagnostics.h"
#include "port/ch340_ids.h"
#include "port/port_access.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace tavlo {

namespace {

// sysfs attribute files hold one hexadecimal number and a line feed ("1a86\n").
quint16 readHexAttribute(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return 0;
    bool ok = false;
    // Trimming removes the line feed that toUInt() would reject, and base 16 needs no "0x" prefix:
    // "1a86\n" gives 0x1a86. A missing or unreadable file gives 0, which matches no CH340 id, so
    // the caller skips that entry.
    const uint value = file.read(16).trimmed().toUInt(&ok, 16);
    return ok ? static_cast<quint16>(value) : 0;
}

// The ch341 driver puts the serial device under the adapter's interface:
//   bus/usb/devices/1-1/1-1:1.0/ttyUSB0/tty/ttyUSB0
// and the interface's "driver" link names whoever holds it.
void readInterfaces(const QDir& device, WchAdapter& adapter) {
    static const QRegularExpression ttyName(QStringLiteral("^ttyUSB[0-9]+$"));
    // Interface directories carry the device's own name before the colon: for device "1-1" the
    // filter is "1-1:*", which takes "1-1:1.0".
    const QStringList interfaces = device.entryList({device.dirName() + QStringLiteral(":*")},
                                                    QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& name : interfaces) {
        const QDir usbInterface(device.filePath(name));
        const QFileInfo driver(usbInterface.filePath(QStringLiteral("driver")));
        // The first interface that has a driver link names the driver; later ones do not overwrite
        // it.
        if (adapter.interfaceDriver.isEmpty() && driver.isSymLink()) {
            adapter.interfaceDriver = QFileInfo(driver.symLinkTarget()).fileName();
        }
        for (const QString& child :
             usbInterface.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
            if (ttyName.match(child).hasMatch()) {
                adapter.ttyName = child;
                return;
            }
        }
    }
}

}  // namespace

UsbSurvey surveyWchAdapters(const QString& sysRoot, const QString& devRoot) {
    UsbSurvey survey;
    const QDir devices(QDir(sysRoot).filePath(QStringLiteral("bus/usb/devices")));
    // A missing directory leaves busReadable false, which is diagnosed as Unknown, unlike a
    // readable bus without adapters.
    if (!devices.exists()) return survey;
    survey.busReadable = true;

    // Interfaces ("1-1:1.0") are listed beside devices but carry no idVendor: they drop out here.
    for (const QString& name : devices.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        const QDir device(devices.filePath(name));
        const quint16 vendor = readHexAttribute(device.filePath(QStringLiteral("idVendor")));
        const quint16 product = readHexAttribute(device.filePath(QStringLiteral("idProduct")));
        if (!isCh340Ids(vendor, product)) continue;

        WchAdapter adapter;
        adapter.usbDevice = name;
        adapter.productId = product;
        readInterfaces(device, adapter);
        // Without a tty name there is no path to check, so devicePath stays empty and both flags
        // stay false.
        if (!adapter.ttyName.isEmpty()) {
            adapter.devicePath = QDir(devRoot).filePath(adapter.ttyName);
            adapter.deviceNodeExists = QFileInfo::exists(adapter.devicePath);
            adapter.userMayOpen =
                adapter.deviceNodeExists && checkPortAccess(adapter.devicePath).userMayOpen;
        }
        survey.adapters.append(adapter);
    }
    return survey;
}

}  // namespace tavlo
