// The user's registrations of network signs under COM numbers, and the one order a COM number is
// resolved in.
#include "port/network_ports.h"
#include "port/port_map.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace tavlo {
namespace {

NetworkPort reg(int com, const char* address, TlsFiles tls = {}) {
    return {com, QString::fromUtf8(address), std::move(tls)};
}

// The ports stand in the order the reader must return them, by COM number and not by line: a text
// with com3 before COM1 gives 1, then 3.
struct RegistrationsRow {
    const char* name;
    const char* text;
    std::vector<NetworkPort> ports;
    const char* error;  // in the reason; empty when every line is read
};

TEST(NetworkPortsFile, EachTextReadsAsItsRegistrations) {
    const RegistrationsRow rows[] = {
        {"empty", "", {}, ""},
        {"comments and blank lines", "# mine\n\n   \n", {}, ""},
        {"one", "COM12 tcp://shop2:4001\n", {reg(12, "tcp://shop2:4001")}, ""},
        {"sorted, any case, comment after",
         "com3  RFC2217://[2001:db8::5]:4001  # back room\r\nCOM1\ttls://a.example:7000\n",
         {reg(1, "tls://a.example:7000"), reg(3, "rfc2217://[2001:db8::5]:4001")},
         ""},
        {"the later line of a number stands",
         "COM2 tcp://a:1\nCOM2 tcp://b:2\n",
         {reg(2, "tcp://b:2")},
         ""},
        {"a TLS sign's files, as paths",
         "COM4 rfc2217+tls://shop4:7000 ca-file=/etc/shop/ca.pem cert=/home/u/c.pem "
         "key=\"/home/u/my keys/c.key\"\n",
         {reg(4, "rfc2217+tls://shop4:7000",
              {"/etc/shop/ca.pem", "/home/u/c.pem", "/home/u/my keys/c.key"})},
         ""},
        {"files for a sign without TLS",
         "COM4 tcp://shop4:7000 ca-file=/ca.pem\n",
         {},
         "for a tls://"},
        {"a certificate without its key",
         "COM4 tls://shop4:7000 cert=/c.pem\n",
         {},
         "cert and key go together"},
        {"an unknown field", "COM4 tls://shop4:7000 passphrase=secret\n", {}, "line 1"},
        {"a quote left open", "COM4 tls://shop4:7000 \"ca-file=/a\n", {}, "quote"},
        {"beyond the windows' ports", "COM17 tcp://a:1\n", {}, "line 1"},
        {"no address", "COM2\n", {}, "COMn ADDRESS"},
        {"a device is no network sign", "COM2 /dev/ttyUSB0\n", {}, "line 1"},
        {"a bad second line refuses the file", "COM2 tcp://a:1\nCOM3 tcp://b\n", {}, "line 2"},
    };
    for (const RegistrationsRow& row : rows) {
        SCOPED_TRACE(row.name);
        const NetworkPortsReading reading = readNetworkPorts(QString::fromUtf8(row.text));
        EXPECT_EQ(reading.ports, row.ports);
        // Needed beside the search below, because every text contains an empty one: a row that
        // expects no error would otherwise pass with any error.
        EXPECT_EQ(reading.error.isEmpty(), QByteArray(row.error).isEmpty())
            << reading.error.toStdString();
        EXPECT_TRUE(reading.error.contains(QString::fromUtf8(row.error)))
            << reading.error.toStdString();
        // What is read prints back as the same registrations.
        if (reading.error.isEmpty()) {
            // The path with a space, /home/u/my keys/c.key, has to survive this too, so printing
            // must keep it in one piece for the reader.
            EXPECT_EQ(readNetworkPorts(printNetworkPorts(reading.ports)).ports, row.ports);
        }
    }
}

// The three candidates for one COM number, an empty one meaning that there is none of that kind,
// and the one that must win.
struct OrderRow {
    const char* name;
    const char* virtualSign;
    const char* networkSign;
    const char* adapter;
    const char* resolved;
};

TEST(ComPortOrder, AVirtualSignThenARegisteredNetworkSignThenTheAdapter) {
    const OrderRow rows[] = {
        {"all three: the running virtual sign", "/run/user/1/tavlo/COM12", "tcp://shop2:4001",
         "/dev/ttyUSB11", "/run/user/1/tavlo/COM12"},
        {"registered and adapter: the network sign", "", "tcp://shop2:4001", "/dev/ttyUSB11",
         "tcp://shop2:4001"},
        {"virtual and adapter: the virtual sign", "/run/user/1/tavlo/COM12", "", "/dev/ttyUSB11",
         "/run/user/1/tavlo/COM12"},
        {"the adapter alone", "", "", "/dev/ttyUSB11", "/dev/ttyUSB11"},
        {"nothing", "", "", "", ""},
    };
    for (const OrderRow& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(
            resolveComPort(QString::fromUtf8(row.virtualSign), QString::fromUtf8(row.networkSign),
                           QString::fromUtf8(row.adapter)),
            QString::fromUtf8(row.resolved));
    }
}

// The system's map reads the user's file: a registered COM number leads to its address and is
// labelled with it; the others keep the adapter's device; without the file nothing changes.
TEST(ComPortOrder, TheSystemMapReadsTheUsersRegistrations) {
    // Stands in for the user's configuration directory, so saving below does not overwrite the
    // registrations of whoever runs the test.
    QTemporaryDir config;
    ASSERT_TRUE(config.isValid());
    // Null when the variable is not set, which differs from set but empty; the restoring at the
    // end relies on that.
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    // Made before anything is saved and used to the end, so the checks below hold only if each
    // lookup sees the file as it is then, not as it was at construction.
    const SystemPortMap map;
    // What COM12 leads to with no registration, kept to compare with once the registrations are
    // gone.
    const QString adapter = map.devicePath(12);
    EXPECT_FALSE(adapter.startsWith(QStringLiteral("tcp:")));
    // A result that tests true means the saving failed, hence the inverted check.
    ASSERT_FALSE(saveNetworkPorts(
        {reg(12, "tcp://shop2:4001"), reg(13, "tls://shop3:7000", {"/etc/ca.pem", {}, {}})}));
    EXPECT_TRUE(networkPortsFile().startsWith(config.path()));
    EXPECT_EQ(map.devicePath(12), QStringLiteral("tcp://shop2:4001"));
    EXPECT_EQ(map.portLabel(12), QStringLiteral("COM12 (tcp://shop2:4001)"));
    // Registering 12 must not spill over to its neighbour.
    EXPECT_NE(map.devicePath(11), QStringLiteral("tcp://shop2:4001"));
    // A TLS sign's files come with its COM number, for the link to connect with.
    EXPECT_EQ(map.tlsFiles(13).caFile, QStringLiteral("/etc/ca.pem"));
    // COM12 is registered without files, so those of COM13 must not show up under it.
    EXPECT_TRUE(map.tlsFiles(12).empty());
    // Saving an empty list takes the registrations away, and COM12 falls back to the adapter's
    // device found at the start.
    ASSERT_FALSE(saveNetworkPorts({}));
    EXPECT_EQ(map.devicePath(12), adapter);
    // The environment belongs to the whole process, so tests that run later would otherwise look
    // in the temporary directory, which is removed when this test ends.
    if (saved.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", saved);
}

}  // namespace
}  // namespace tavlo
