/*
 * Parses the text form of a network sign's address and prints it back. Parsing peels the text from
 * the left: scheme, then host, then port, and the first part that fails ends it with a bilingual
 * refusal. An IPv6 zone is decoded from "%25" to a plain '%' on the way in and encoded again on
 * the way out, so a printed address can be parsed again. Both directions share one table of scheme
 * names.
 */
#include "port/network_address.h"

#include <QHostAddress>
#include <QRegularExpression>

#include <array>
#include <utility>

namespace tavlo {

namespace {

struct SchemeName {
    NetworkScheme scheme;
    const char* name;
};
// The names must be in lower case, because parseNetworkAddress() lowers the typed scheme before
// comparing. A scheme absent from this table could be neither parsed nor printed.
constexpr std::array<SchemeName, 4> kSchemes{{{NetworkScheme::Tcp, "tcp"},
                                              {NetworkScheme::Rfc2217, "rfc2217"},
                                              {NetworkScheme::Tls, "tls"},
                                              {NetworkScheme::Rfc2217Tls, "rfc2217+tls"}}};

const QLatin1String kSeparator("://");

NetworkAddressParse refuse(const QString& text, const QString& chinese, const QString& english) {
    // All three arguments go into one arg() call on purpose: it substitutes in a single pass, so a
    // "%25" inside the user's text or the reason is not mistaken for a placeholder.
    return {std::nullopt, QStringLiteral("网络地址 %1 无效：%2\r\nThe network address %1 is not "
                                         "valid: %3.")
                              .arg(text, chinese, english)};
}

// RFC 1123 host names: dot-separated labels of letters, digits and inner hyphens.
bool isHostName(const QString& host) {
    // A label has 1 to 63 characters: one first, up to 61 inner and one last. Empty labels fail
    // too, so "a..b" and "shop." are refused.
    static const QRegularExpression label(
        QStringLiteral("^[A-Za-z0-9]([A-Za-z0-9-]{0,61}[A-Za-z0-9])?$"));
    if (host.size() > 253) return false;
    const QStringList labels = host.split(QLatin1Char('.'));
    for (const QString& l : labels)
        if (!label.match(l).hasMatch()) return false;
    return true;
}

bool isIpv4(const QString& host) {
    static const QRegularExpression dotted(QStringLiteral("^[0-9]+(\\.[0-9]+){3}$"));
    QHostAddress a;
    // The pattern insists on four groups of digits, so "10.1" fails whatever setAddress() would
    // make of it; setAddress() then rejects groups out of range, as in 300.1.1.1.
    return dotted.match(host).hasMatch() && a.setAddress(host) &&
           a.protocol() == QAbstractSocket::IPv4Protocol;
}

// The bracketed part of an IPv6 address: the address, and its zone after "%25".
std::optional<std::pair<QString, QString>> splitZone(const QString& inner, QString* why) {
    // For "fe80::1%25eth0" the percent sign is at 7, so the address is "fe80::1" and the zone
    // starts at 10: "eth0". On failure `why` gets a short code, which the caller turns into the
    // message.
    const qsizetype percent = inner.indexOf(QLatin1Char('%'));
    if (percent < 0) return std::pair{inner, QString()};
    if (inner.mid(percent, 3) != QLatin1String("%25")) {
        *why = QStringLiteral("zone");
        return std::nullopt;
    }
    const QString zone = inner.mid(percent + 3);
    static const QRegularExpression zoneName(QStringLiteral("^[A-Za-z0-9._~-]+$"));
    // At least one character is required, so a bare "%25" at the end is refused. A '%' is not
    // allowed in the name, so the decoded host holds one at most.
    if (!zoneName.match(zone).hasMatch()) {
        *why = QStringLiteral("zone-name");
        return std::nullopt;
    }
    return std::pair{inner.left(percent), zone};
}

}  // namespace

bool looksLikeNetworkAddress(const QString& text) {
    return text.contains(kSeparator);
}

NetworkAddressParse parseNetworkAddress(const QString& text) {
    const qsizetype sep = text.indexOf(kSeparator);
    if (sep < 0)
        return refuse(text, QStringLiteral("缺少 tcp://、rfc2217://、tls:// 或 rfc2217+tls://"),
                      QStringLiteral("it needs tcp://, rfc2217://, tls:// or rfc2217+tls://"));
    const QString schemeText = text.left(sep).toLower();
    NetworkAddress address;
    // The flag is needed because `address` starts out as Tcp: without it an unknown scheme would
    // pass for raw TCP.
    bool known = false;
    for (const SchemeName& s : kSchemes) {
        if (schemeText == QLatin1String(s.name)) {
            address.scheme = s.scheme;
            known = true;
        }
    }
    if (!known)
        return refuse(text,
                      QStringLiteral("不认识的协议“%1”（可用 tcp、rfc2217、tls、rfc2217+tls）")
                          .arg(text.left(sep)),
                      QStringLiteral("unknown scheme \"%1\" (use tcp, rfc2217, tls or rfc2217+tls)")
                          .arg(text.left(sep)));
    const QString rest = text.mid(sep + kSeparator.size());
    // Checked before host and port are split, so that the user gets this reason and not a puzzling
    // one about the host or port.
    if (rest.contains(QLatin1Char('/')) || rest.contains(QLatin1Char('?')) ||
        rest.contains(QLatin1Char('#')) || rest.contains(QLatin1Char('@')))
        return refuse(text, QStringLiteral("地址只能是 主机:端口，不能带路径、用户名或参数"),
                      QStringLiteral("it may hold only HOST:PORT, no path, user or query"));

    QString host;
    QString portText;
    if (rest.startsWith(QLatin1Char('['))) {
        const qsizetype close = rest.indexOf(QLatin1Char(']'));
        if (close < 0)
            return refuse(text, QStringLiteral("IPv6 地址缺少右方括号“]”"),
                          QStringLiteral("the IPv6 address lacks its closing \"]\""));
        // In "[::1]:4001" the bracket closes at 4, the colon must be at 5 and the port text starts
        // at 6.
        if (rest.mid(close + 1, 1) != QLatin1String(":"))
            return refuse(text, QStringLiteral("缺少端口号（写成 [IPv6地址]:端口）"),
                          QStringLiteral("the port is missing (write [IPv6]:PORT)"));
        QString why;
        const auto parts = splitZone(rest.mid(1, close - 1), &why);
        if (!parts) {
            if (why == QLatin1String("zone"))
                return refuse(text,
                              QStringLiteral("IPv6 的区域要写成 %25 加接口名，如 [fe80::1%25eth0]"),
                              QStringLiteral("an IPv6 zone is written %25 and the interface name, "
                                             "as in [fe80::1%25eth0]"));
            return refuse(text, QStringLiteral("IPv6 区域名无效"),
                          QStringLiteral("the IPv6 zone name is not valid"));
        }
        QHostAddress a;
        // The address is checked without its zone. The host keeps the spelling typed, not a
        // normalised one, so two spellings of one IPv6 address compare as different.
        if (!a.setAddress(parts->first) || a.protocol() != QAbstractSocket::IPv6Protocol)
            return refuse(text, QStringLiteral("方括号中不是 IPv6 地址"),
                          QStringLiteral("the brackets hold no IPv6 address"));
        host = parts->second.isEmpty() ? parts->first
                                       : parts->first + QLatin1Char('%') + parts->second;
        portText = rest.mid(close + 2);
    } else {
        // Splitting at the last colon leaves any other colon in the host, where it reveals an IPv6
        // address without brackets: "2001:db8::5:4001" gives the host "2001:db8::5".
        const qsizetype colon = rest.lastIndexOf(QLatin1Char(':'));
        if (colon < 0)
            return refuse(text, QStringLiteral("缺少端口号（写成 主机:端口）"),
                          QStringLiteral("the port is missing (write HOST:PORT)"));
        host = rest.left(colon);
        portText = rest.mid(colon + 1);
        if (host.contains(QLatin1Char(':')))
            return refuse(text,
                          QStringLiteral("IPv6 地址要放在方括号中，如 tcp://[2001:db8::5]:4001"),
                          QStringLiteral("an IPv6 address goes in brackets, as in "
                                         "tcp://[2001:db8::5]:4001"));
        if (host.isEmpty())
            return refuse(text, QStringLiteral("缺少主机名"),
                          QStringLiteral("the host is missing"));
        static const QRegularExpression numeric(QStringLiteral("^[0-9.]+$"));
        const bool valid = numeric.match(host).hasMatch() ? isIpv4(host) : isHostName(host);
        if (!valid)
            return refuse(text, QStringLiteral("“%1”不是主机名或 IPv4 地址").arg(host),
                          QStringLiteral("\"%1\" is no host name or IPv4 address").arg(host));
    }
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,5}$"));
    const int port = portText.toInt();
    // The pattern refuses what toInt() would let through, such as "+80", and its limit of five
    // digits keeps the number within an int. The range check then catches 0 and 70000.
    if (!digits.match(portText).hasMatch() || port < 1 || port > 65535)
        return refuse(
            text, QStringLiteral("端口号“%1”不在 1 到 65535 之间").arg(portText),
            QStringLiteral("the port \"%1\" is not a number from 1 to 65535").arg(portText));
    address.host = host;
    address.port = static_cast<quint16>(port);
    return {address, QString()};
}

QString printNetworkAddress(const NetworkAddress& address) {
    QString scheme;
    for (const SchemeName& s : kSchemes)
        if (s.scheme == address.scheme) scheme = QLatin1String(s.name);
    QString host = address.host;
    // A parsed host contains a colon only when it is IPv6, so this test decides on the brackets.
    // "fe80::1%eth0" becomes "[fe80::1%25eth0]".
    if (host.contains(QLatin1Char(':'))) {
        host.replace(QLatin1Char('%'), QLatin1String("%25"));
        host = QLatin1Char('[') + host + QLatin1Char(']');
    }
    // The second arg() replaces the lowest-numbered placeholder left. A zone's "%25" also looks
    // like one, but 3 is lower than 25, so the port lands in %3 and the zone survives.
    return QStringLiteral("%1://%2:%3").arg(scheme, host).arg(address.port);
}

}  // namespace tavlo
