/*
 * Two tables drive parseNetworkAddress, one of texts it must accept and one of texts it must
 * refuse, and a last test checks which texts looksLikeNetworkAddress takes for an address at all.
 * An accepted text is compared field by field, then printed and parsed again, and both parses must
 * be equal. A refused text must give no address and a refusal of two lines that both quote it.
 * Rows share no state, so a new form needs only a new row.
 */
#include "port/network_address.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace tavlo {
namespace {

// The host is what the parser stores, not what was typed: brackets are gone and a zone's %25 is a
// plain %, so [fe80::1%25eth0] becomes fe80::1%eth0.
struct Good {
    const char* name;
    const char* text;
    NetworkScheme scheme;
    const char* host;
    quint16 port;
    const char* printed;
};

const Good kGood[] = {
    {"raw_host_name", "tcp://shop2:4001", NetworkScheme::Tcp, "shop2", 4001, "tcp://shop2:4001"},
    {"dotted_name", "tcp://sign.branch-7.example.com:23", NetworkScheme::Tcp,
     "sign.branch-7.example.com", 23, "tcp://sign.branch-7.example.com:23"},
    {"ipv4", "rfc2217://192.168.1.20:2001", NetworkScheme::Rfc2217, "192.168.1.20", 2001,
     "rfc2217://192.168.1.20:2001"},
    {"ipv6", "tcp://[2001:db8::5]:4001", NetworkScheme::Tcp, "2001:db8::5", 4001,
     "tcp://[2001:db8::5]:4001"},
    {"link_local_zone", "tcp://[fe80::1%25eth0]:4001", NetworkScheme::Tcp, "fe80::1%eth0", 4001,
     "tcp://[fe80::1%25eth0]:4001"},
    {"tls", "tls://shop2:4443", NetworkScheme::Tls, "shop2", 4443, "tls://shop2:4443"},
    {"rfc2217_tls", "rfc2217+tls://[::1]:65535", NetworkScheme::Rfc2217Tls, "::1", 65535,
     "rfc2217+tls://[::1]:65535"},
    {"scheme_in_capitals", "TCP://localhost:1", NetworkScheme::Tcp, "localhost", 1,
     "tcp://localhost:1"},
};

TEST(NetworkAddress, ReadsEachFormAndPrintsItBack) {
    for (const Good& row : kGood) {
        SCOPED_TRACE(row.name);
        const NetworkAddressParse p = parseNetworkAddress(QString::fromUtf8(row.text));
        // The lines below dereference the address, so a refusal has to end the test here; the rows
        // after it then do not run.
        ASSERT_TRUE(p.address) << p.refusal.toStdString();
        EXPECT_EQ(p.address->scheme, row.scheme);
        EXPECT_EQ(p.address->host.toStdString(), row.host);
        EXPECT_EQ(p.address->port, row.port);
        const QString printed = printNetworkAddress(*p.address);
        EXPECT_EQ(printed.toStdString(), row.printed);
        // Printing must encode the zone again: a plain fe80::1%eth0 in brackets would be refused
        // here, as the zone_not_encoded row shows.
        const NetworkAddressParse again = parseNetworkAddress(printed);
        ASSERT_TRUE(again.address);
        EXPECT_EQ(*again.address, *p.address);
    }
}

struct Bad {
    const char* name;
    const char* text;
    const char* english;  // what the refusal's English line says
};

// Ports 0 and 65536 lie just outside the range whose ends, 1 and 65535, are accepted in kGood.
const Bad kBad[] = {
    {"no_scheme", "shop2:4001", "it needs tcp://"},
    {"unknown_scheme", "udp://shop2:4001", "unknown scheme \"udp\""},
    {"no_port", "tcp://shop2", "the port is missing"},
    {"empty_host", "tcp://:4001", "the host is missing"},
    {"port_zero", "tcp://shop2:0", "not a number from 1 to 65535"},
    {"port_too_big", "tcp://shop2:65536", "not a number from 1 to 65535"},
    {"port_not_number", "tcp://shop2:telnet", "not a number from 1 to 65535"},
    {"port_signed", "tcp://shop2:+23", "not a number from 1 to 65535"},
    {"ipv6_without_brackets", "tcp://2001:db8::5:4001", "an IPv6 address goes in brackets"},
    {"ipv6_unclosed", "tcp://[2001:db8::5:4001", "lacks its closing"},
    {"ipv6_no_port", "tcp://[2001:db8::5]", "the port is missing"},
    {"brackets_hold_ipv4", "tcp://[10.0.0.1]:4001", "the brackets hold no IPv6 address"},
    {"zone_not_encoded", "tcp://[fe80::1%eth0]:4001", "an IPv6 zone is written %25"},
    {"zone_empty", "tcp://[fe80::1%25]:4001", "the IPv6 zone name is not valid"},
    {"bad_ipv4", "tcp://300.1.1.1:4001", "is no host name or IPv4 address"},
    {"underscore_host", "tcp://shop_2:4001", "is no host name or IPv4 address"},
    {"path", "tcp://shop2:4001/x", "no path, user or query"},
    {"user", "tcp://me@shop2:4001", "no path, user or query"},
};

TEST(NetworkAddress, RefusesWhatIsNoAddressAndSaysWhy) {
    for (const Bad& row : kBad) {
        SCOPED_TRACE(row.name);
        const NetworkAddressParse p = parseNetworkAddress(QString::fromUtf8(row.text));
        EXPECT_FALSE(p.address);
        const QStringList lines = p.refusal.split(QStringLiteral("\r\n"));
        // Guards the indexing below. The second line is the English one, so only it is searched
        // for the row's reason.
        ASSERT_EQ(lines.size(), 2) << p.refusal.toStdString();
        EXPECT_TRUE(lines[0].contains(QString::fromUtf8(row.text)));
        EXPECT_TRUE(lines[1].contains(QString::fromUtf8(row.text)));
        EXPECT_TRUE(lines[1].contains(QString::fromUtf8(row.english))) << lines[1].toStdString();
    }
}

TEST(NetworkAddress, TellsNetworkAddressesFromDevices) {
    EXPECT_TRUE(looksLikeNetworkAddress(QStringLiteral("tcp://shop2:4001")));
    EXPECT_TRUE(looksLikeNetworkAddress(QStringLiteral("udp://shop2:4001")));
    EXPECT_FALSE(looksLikeNetworkAddress(QStringLiteral("COM12")));
    EXPECT_FALSE(looksLikeNetworkAddress(QStringLiteral("/dev/ttyUSB0")));
}

}  // namespace
}  // namespace tavlo
