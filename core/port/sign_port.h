#pragma once

#include "port/network_address.h"

#include <QString>

#include <optional>

namespace tavlo {

// Where a sign hangs: a COM number (the windows' and the CLI's name for a port, which a running
// virtual sign, a registered network sign or the platform's naming turns into a device), a
// device named by its path (the CLI's --port /dev/ttyACM0), or a sign on the network
// (tcp://shop2:4001).
struct SignPort {
    int comNumber = 0;                      // COMn; 0 for a device path or a network address
    QString devicePath;                     // the device, for a port named by its path
    std::optional<NetworkAddress> network;  // the address, for a sign on the network
    static SignPort com(int n) { return {n, {}, {}}; }
    static SignPort device(QString path) { return {0, std::move(path), {}}; }
    static SignPort at(NetworkAddress address) { return {0, {}, std::move(address)}; }
    bool isCom() const { return comNumber > 0; }
    bool isNetwork() const { return network.has_value(); }
    bool operator==(const SignPort&) const = default;
};

// The COM ranges: the windows, the chooser and every registration of a virtual sign reach
// COM16; the CLI's --port reaches every ttyUSB device there is.
inline constexpr int kHighestPort = 16;
inline constexpr int kAnyPort = 999999999;

// The one printer of a COM number, "COM" and the number: the port box, the chooser, the
// messages and the registrations' file names.
QString comName(int port);
// The port as a user names it: "COM3", the device path, or the network address; what
// readSignPort() reads back.
QString portText(const SignPort& port);

// The one parser of a COM name, read against the range of ports a place takes: "COM" and a
// number 1..highest, in any case, blanks around it allowed. `port` is 0 when the text names
// none, and `error` then says why, naming the range ("COM1..COM16", or "COM1 and up" for
// kAnyPort).
struct ComNameReading {
    int port = 0;
    QString error;
};
ComNameReading readComName(const QString& text, int highest);

// A COM name in the range, or (where `paths` allows: the CLI, a signs list) a device path
// ("/dev/...", "\\.\COMn") or a network address (tcp://, rfc2217://, tls://, rfc2217+tls://).
struct SignPortReading {
    std::optional<SignPort> port;
    QString error;  // why there is none
};
SignPortReading readSignPort(const QString& text, int highest, bool paths);

// How the CH340 driver begins an adapter's friendly name; discovery decides on it,
// case-sensitively.
inline const QString kAdapterPrefix = QStringLiteral("USB-SERIAL CH340");
// The name the CH340 driver gives an adapter on COMn, "USB-SERIAL CH340 (COMn)": the name this
// program gives the adapters (and virtual signs) it names itself, and the chooser's caption.
QString adapterFriendlyName(int port);

}  // namespace tavlo
