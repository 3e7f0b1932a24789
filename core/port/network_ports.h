#pragma once

#include <QString>

#include <optional>
#include <vector>

namespace tavlo {

// Signs on the network registered for the current user under a COM number, so that the windows'
// port box and every COMn the CLI takes reach them. The list is the user's own, kept in their
// configuration folder ($XDG_CONFIG_HOME/tavlo/ports, ~/.config/tavlo/ports without it) and read
// only to resolve a COM number; without the file every COM number means what it always did.
// The file is text, one registration a line, "COM12 tcp://shop2:4001"; '#' begins a comment.
// Certificates are never copied into it.
struct NetworkPort {
    int comNumber = 0;
    QString address;  // as parseNetworkAddress() reads it and printNetworkAddress() prints it
    bool operator==(const NetworkPort&) const = default;
};

// The file's lines read: the registrations by COM number, or the first line that is none, with
// its number and why.
struct NetworkPortsReading {
    std::vector<NetworkPort> ports;
    QString error;  // empty when every line was read
};
NetworkPortsReading readNetworkPorts(const QString& text);
// The file's text for `ports`, by COM number, which readNetworkPorts() reads back.
QString printNetworkPorts(std::vector<NetworkPort> ports);
// `ports` with COMn set to `address` (an empty one removes COMn).
std::vector<NetworkPort> withNetworkPort(std::vector<NetworkPort> ports, int comNumber,
                                         const QString& address);

// Where the file lives.
QString networkPortsFile();
// The registrations in the file; none when there is no file or it cannot be read.
std::vector<NetworkPort> registeredNetworkPorts();
// The address registered as COMn, or empty.
QString registeredNetworkPort(int comNumber);
// Writes the file whole, atomically (the old one stays until the new one is on the disk).
// Nothing on success; the system's reason, a Chinese line and an English line, otherwise.
struct NetworkPortsSaveFailure {
    QString chinese;
    QString english;
};
std::optional<NetworkPortsSaveFailure> saveNetworkPorts(const std::vector<NetworkPort>& ports);

}  // namespace tavlo
