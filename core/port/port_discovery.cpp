#include "port/port_discovery.h"

#include <algorithm>

namespace tavlo {

namespace {
// Character positions of the driver's layout, counted from 0: the prefix, a blank, "(COM", then
// the digits and ")".
constexpr int kDigitsAt = 21;

// The decimal value of the leading ASCII digits; 0 when the text starts with none.
int leadingNumber(const QString& text) {
    int value = 0;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) break;
        value = value * 10 + (c.unicode() - '0');
    }
    return value;
}
}  // namespace

std::optional<int> adapterPortNumber(const QString& friendlyName) {
    if (!friendlyName.startsWith(kAdapterPrefix, Qt::CaseSensitive)) return std::nullopt;
    const QChar close = QLatin1Char(')');
    // One, two or three digits, told apart by where the ")" stands.
    int digits = 3;
    if (friendlyName.mid(kDigitsAt + 1, 1) == close) {
        digits = 1;
    } else if (friendlyName.mid(kDigitsAt + 2, 1) == close) {
        digits = 2;
    }
    return leadingNumber(friendlyName.mid(kDigitsAt, digits));
}

bool isAdapterName(const QString& friendlyName) {
    const auto port = adapterPortNumber(friendlyName);
    return port && *port >= 1;
}

std::vector<int> findAdapterPorts(const QStringList& friendlyNames) {
    std::vector<SerialDevice> devices;
    for (const QString& name : friendlyNames) devices.push_back({{}, name});
    return findAdapterPorts(devices);
}

std::vector<int> findAdapterPorts(const std::vector<SerialDevice>& devices) {
    std::vector<int> found;
    for (const SerialDevice& device : devices) {
        // The name decides; the number is read from it only when nobody knows it already.
        if (!device.friendlyName.startsWith(kAdapterPrefix, Qt::CaseSensitive)) continue;
        const std::optional<int> port = device.comNumber > 0
                                            ? std::optional<int>(device.comNumber)
                                            : adapterPortNumber(device.friendlyName);
        // Port 0 is no port: offering it would make a command fail on a port nobody has.
        if (!port || *port < 1) continue;
        if (found.size() == kFoundCapacity) break;
        found.push_back(*port);
    }
    return found;
}

DiscoveryDecision decide(const std::vector<int>& found) {
    if (found.empty()) {
        return {DiscoveryOutcome::NoAdapter, 0, QStringLiteral("端口不存在，请检查硬件连接？")};
    }
    if (found.size() > 1) return {DiscoveryOutcome::Several, 0, {}};
    const int port = found.front();
    if (port <= kHighestPort) {
        return {DiscoveryOutcome::OneAdapter, port,
                QStringLiteral("端口检测成功，端口:COM") + QString::number(port)};
    }
    return {DiscoveryOutcome::OutOfRange, port,
            QStringLiteral("端口:COM") + QString::number(port) +
                QStringLiteral("端口超出范围，请修改端口为16之内")};
}

std::optional<int> typedPort(const QString& text) {
    const int port = readComName(text, kHighestPort).port;
    if (port == 0) return std::nullopt;
    return port;
}

bool chooserOffers(int port) {
    return port >= 1 && port <= kHighestPort;
}

QString chooserCaption(int port) {
    QString caption = adapterFriendlyName(port);
    if (!chooserOffers(port)) caption += QStringLiteral("  端口超范围");
    return caption;
}

}  // namespace tavlo
