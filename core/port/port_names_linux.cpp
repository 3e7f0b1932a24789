#include "port/port_names.h"

namespace tavlo {

namespace {
const QString kPrefix = QStringLiteral("/dev/ttyUSB");
}

QString comDevicePath(int comNumber) {
    if (comNumber < 1) return {};
    return kPrefix + QString::number(comNumber - 1);
}

int comNumberOfPath(const QString& devicePath) {
    if (!devicePath.startsWith(kPrefix)) return 0;
    bool ok = false;
    const int index = devicePath.mid(kPrefix.size()).toInt(&ok);
    return ok && index >= 0 ? index + 1 : 0;
}

}  // namespace tavlo
