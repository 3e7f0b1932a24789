#pragma once

#include "port/signs_list.h"

#include <QString>

#include <optional>
#include <vector>

namespace tavlo {

// Signs on the network registered for the current user under a COM number, so that the windows'
// port box and every COMn the CLI takes reach them. The list is the user's own, kept in their
// configuration folder ($XDG_CONFIG_HOME/tavlo/ports, ~/.config/tavlo/ports without it) and read
// only to resolve a COM number; without the file every COM number means what it always did.
// The file is text, one registration a line, "COM12 tls://shop2:4001 ca-file=/etc/shop/ca.pem",
// read as a signs list's line is (signs_list.h); '#' begins a comment. A TLS sign's files are
// named by their paths, never copied into it, and a key's passphrase is never kept.
struct NetworkPort {
    int comNumber = 0;
    QString address;  // as parseNetworkAddress() reads it and printNetworkAddress() prints it
    TlsFiles tls;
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
// `ports` with COMn set to `address` and its files (an empty address removes COMn).
std::vector<NetworkPort> withNetworkPort(std::vector<NetworkPort> ports, int comNumber,
                                         const QString& address, const TlsFiles& tls = {});

// Where the file lives.
QString networkPortsFile();
// The file read: no registrations and no error when there is no file; `error` names the file and
// the line that is no registration (a hand edit), or why the file cannot be read.
NetworkPortsReading readNetworkPortsFile();
// The registrations in the file; none when there is no file or it cannot be read.
std::vector<NetworkPort> registeredNetworkPorts();
// The address registered as COMn, or empty.
QString registeredNetworkPort(int comNumber);
// The registration of COMn, if there is one.
std::optional<NetworkPort> registeredNetworkSign(int comNumber);
// Writes the file whole, atomically (the old one stays until the new one is on the disk).
// Nothing on success; the system's reason, a Chinese line and an English line, otherwise.
struct NetworkPortsSaveFailure {
    QString chinese;
    QString english;
};
std::optional<NetworkPortsSaveFailure> saveNetworkPorts(const std::vector<NetworkPort>& ports);

}  // namespace tavlo
