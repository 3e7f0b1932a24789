#include "port/port_names.h"

namespace tavlo {

namespace {
const QString kPrefix = QStringLiteral("\\\\.\\COM");
}

QString comDevicePath(int comNumber) {
    if (comNumber < 1) return {};
    return kPrefix + QString::number(comNumber);
}

int comNumberOfPath(const QString& devicePath) {
    QString rest;
    if (devicePath.startsWith(kPrefix, Qt::CaseInsensitive)) {
        rest = devicePath.mid(kPrefix.size());
    } else if (devicePath.startsWith(QStringLiteral("COM"), Qt::CaseInsensitive)) {
        rest = devicePath.mid(3);
    } else {
        return 0;
    }
    bool ok = false;
    const int n = rest.toInt(&ok);
    return ok && n >= 1 ? n : 0;
}

}  // namespace tavlo
