/*
 * Keeps the user's list of network signs as a text file and answers which address a COM number
 * stands for. Reading is strict: one bad line discards the whole list and yields an error with the
 * line number. Each lookup reads the file afresh, so nothing is cached and a saved change counts
 * from the next lookup. Both reading and editing go through withNetworkPort(), which keeps the
 * list sorted with one entry per COM number.
 */
#include "port/network_ports.h"

#include "common/checked_save.h"
#include "common/user_messages.h"
#include "port/network_address.h"
#include "port/sign_port.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>

namespace tavlo {

NetworkPortsReading readNetworkPorts(const QString& text) {
    NetworkPortsReading reading;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        // Registrations already read are dropped, so a caller that ignores `error` sees an empty
        // list and not half of one. `i` counts from 0, the reported line from 1.
        auto refuse = [&](const QString& why) {
            reading.ports.clear();
            reading.error = QStringLiteral("line %1: %2").arg(i + 1).arg(why);
            return reading;
        };
        const SignLineFields line = splitSignLine(lines[i]);
        if (!line.error.isEmpty()) return refuse(line.error);
        const QStringList& fields = line.fields;
        if (fields.isEmpty()) continue;
        if (fields.size() < 2)
            return refuse(QStringLiteral("expected \"COMn ADDRESS [ca-file=F] [cert=F] [key=F]\""));
        const ComNameReading com = readComName(fields[0], kHighestPort);
        if (com.port == 0) return refuse(com.error);
        const NetworkAddressParse address = parseNetworkAddress(fields[1]);
        // A refusal spans two lines, Chinese and English, while an error here is reported as one.
        if (!address.address) return refuse(onOneLine(address.refusal));
        // `ports add` writes whole paths; a relative one is read from the user's folder.
        TlsFiles tls;
        const QString badFiles =
            readTlsFields(fields, 2, SignPort::at(*address.address), QDir::homePath(), &tls);
        if (!badFiles.isEmpty()) return refuse(badFiles);
        reading.ports = withNetworkPort(std::move(reading.ports), com.port,
                                        printNetworkAddress(*address.address), tls);
    }
    return reading;
}

QString printNetworkPorts(std::vector<NetworkPort> ports) {
    std::sort(ports.begin(), ports.end(),
              [](const NetworkPort& a, const NetworkPort& b) { return a.comNumber < b.comNumber; });
    QString text = QStringLiteral("# Signs on the network, registered with \"tavlo ports add\".\n");
    for (const NetworkPort& p : ports)
        text += comName(p.comNumber) + ' ' + p.address + printTlsFields(p.tls) + '\n';
    return text;
}

std::vector<NetworkPort> withNetworkPort(std::vector<NetworkPort> ports, int comNumber,
                                         const QString& address, const TlsFiles& tls) {
    // A COM number names one sign: the later registration is the one that stands.
    std::erase_if(ports, [comNumber](const NetworkPort& p) { return p.comNumber == comNumber; });
    // The old entry is already gone here, so an empty address amounts to removal, and removing a
    // number that was not registered changes nothing.
    if (!address.isEmpty()) ports.push_back({comNumber, address, tls});
    std::sort(ports.begin(), ports.end(),
              [](const NetworkPort& a, const NetworkPort& b) { return a.comNumber < b.comNumber; });
    return ports;
}

QString networkPortsFile() {
    // GenericConfigLocation is $XDG_CONFIG_HOME (~/.config) on Linux, the roaming AppData on
    // Windows: the program's name, not the organisation's, names the folder.
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("tavlo/ports"));
}

NetworkPortsReading readNetworkPortsFile() {
    const QString path = networkPortsFile();
    // A missing file is the normal state before the first registration, so it gives an empty
    // reading without an error.
    if (!QFileInfo::exists(path)) return {};
    QFile file(path);
    NetworkPortsReading reading;
    if (!file.open(QIODevice::ReadOnly)) {
        reading.error = QDir::toNativeSeparators(path) + QStringLiteral(": ") + file.errorString();
        return reading;
    }
    reading = readNetworkPorts(QString::fromUtf8(file.readAll()));
    if (!reading.error.isEmpty())
        reading.error = QDir::toNativeSeparators(path) + QStringLiteral(", ") + reading.error;
    return reading;
}

std::vector<NetworkPort> registeredNetworkPorts() {
    // The error is dropped here: callers that must tell a broken file from an empty list need
    // readNetworkPortsFile().
    return readNetworkPortsFile().ports;
}

std::optional<NetworkPort> registeredNetworkSign(int comNumber) {
    for (const NetworkPort& p : registeredNetworkPorts())
        if (p.comNumber == comNumber) return p;
    return std::nullopt;
}

QString registeredNetworkPort(int comNumber) {
    const std::optional<NetworkPort> sign = registeredNetworkSign(comNumber);
    return sign ? sign->address : QString();
}

// `ports` must be the complete list, since it replaces the file's contents: registrations left out
// are lost, and so are comments written by hand.
std::optional<NetworkPortsSaveFailure> saveNetworkPorts(const std::vector<NetworkPort>& ports) {
    const QString path = networkPortsFile();
    // The folder may not exist before the first save; mkpath() also succeeds when it is already
    // there.
    QDir().mkpath(QFileInfo(path).path());
    const auto failed = saveWhole(path, printNetworkPorts(ports).toUtf8());
    if (!failed) return std::nullopt;
    return NetworkPortsSaveFailure{failed->chinese, failed->english};
}

}  // namespace tavlo
