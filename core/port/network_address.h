#pragma once

#include <QString>

#include <optional>

namespace tavlo {

// How a sign on the network is spoken to: raw TCP as serial device servers and ser2net's `tcp`
// accepter speak it, telnet with the COM-PORT-OPTION (the far port's line is set from here and
// 0xFF data bytes are doubled), and either of them inside TLS.
enum class NetworkScheme { Tcp, Rfc2217, Tls, Rfc2217Tls };

struct NetworkAddress {
    NetworkScheme scheme = NetworkScheme::Tcp;
    // A host name, an IPv4 address, or an IPv6 address without its brackets; a link-local
    // address keeps its zone after a plain '%' ("fe80::1%eth0"), as the socket layer takes it.
    QString host;
    quint16 port = 0;

    bool telnet() const {
        return scheme == NetworkScheme::Rfc2217 || scheme == NetworkScheme::Rfc2217Tls;
    }
    bool tls() const { return scheme == NetworkScheme::Tls || scheme == NetworkScheme::Rfc2217Tls; }
    bool operator==(const NetworkAddress&) const = default;
};

// A parsed address, or why the text is none: a Chinese line, CR LF, an English line.
struct NetworkAddressParse {
    std::optional<NetworkAddress> address;
    QString refusal;
};

// Whether the text is meant as a network address (it has a scheme), so that a port name is
// either a network address or a device, never both.
bool looksLikeNetworkAddress(const QString& text);

// `tcp://HOST:PORT`, `rfc2217://HOST:PORT`, `tls://HOST:PORT`, `rfc2217+tls://HOST:PORT`; the
// scheme in any case; HOST a host name, an IPv4 address or an IPv6 address in brackets, whose
// zone is written percent-encoded as in a URL (`[fe80::1%25eth0]`); PORT 1..65535.
NetworkAddressParse parseNetworkAddress(const QString& text);

// The address as parseNetworkAddress() reads it back, as messages name it.
QString printNetworkAddress(const NetworkAddress& address);

}  // namespace tavlo
