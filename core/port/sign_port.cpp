#include "port/sign_port.h"

#include <algorithm>

namespace tavlo {

QString comName(int port) {
    return QStringLiteral("COM") + QString::number(port);
}

QString portText(const SignPort& port) {
    if (port.network) return printNetworkAddress(*port.network);
    return port.isCom() ? comName(port.comNumber) : port.devicePath;
}

ComNameReading readComName(const QString& text, int highest) {
    const QString range = highest >= kAnyPort ? QStringLiteral("COM1 and up")
                                              : QStringLiteral("COM1..COM%1").arg(highest);
    const QString t = text.trimmed();
    const QString digits = t.mid(3);
    const bool shaped = t.startsWith(QStringLiteral("COM"), Qt::CaseInsensitive) &&
                        !digits.isEmpty() && std::all_of(digits.begin(), digits.end(), [](QChar c) {
                            return c >= QLatin1Char('0') && c <= QLatin1Char('9');
                        });
    if (!shaped) return {0, QStringLiteral("\"%1\" is not a COM port (%2)").arg(text, range)};
    bool ok = false;
    const qint64 port = digits.toLongLong(&ok);
    if (!ok || port < 1 || port > highest)
        return {0, QStringLiteral("%1 is outside %2").arg(t.toUpper(), range)};
    return {static_cast<int>(port), {}};
}

SignPortReading readSignPort(const QString& text, int highest, bool paths) {
    if (paths && looksLikeNetworkAddress(text)) {
        const NetworkAddressParse parse = parseNetworkAddress(text);
        if (parse.address) return {SignPort::at(*parse.address), {}};
        return {std::nullopt, parse.refusal};
    }
    if (paths && (text.startsWith(QLatin1Char('/')) || text.startsWith(QStringLiteral("\\\\.\\"))))
        return {SignPort::device(text), {}};
    const ComNameReading com = readComName(text, highest);
    if (com.port > 0) return {SignPort::com(com.port), {}};
    return {std::nullopt, com.error};
}

QString adapterFriendlyName(int port) {
    return kAdapterPrefix + QStringLiteral(" (") + comName(port) + QLatin1Char(')');
}

}  // namespace tavlo
