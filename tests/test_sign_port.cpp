// One reading of a port's name for every place that takes one: the port box (and a list click),
// a virtual sign's --as and the registrations take COM1..COM16; the CLI's --port any COMn and a
// device path.
#include "case_name.h"
#include "port/port_discovery.h"
#include "port/sign_port.h"

#include <gtest/gtest.h>

#include <optional>

namespace tavlo {
namespace {

// Rows print as their names, in the tests' names too.
using tavlo::test::PrintTo;

struct PortRow {
    const char* name;
    const char* text;
    std::optional<int> windows;   // port box, list click, --as, registrations
    std::optional<SignPort> cli;  // --port
};

class PortTexts : public ::testing::TestWithParam<PortRow> {};

TEST_P(PortTexts, EachPlaceReadsTheNameWithItsRange) {
    const PortRow& row = GetParam();
    const QString text = QString::fromUtf8(row.text);
    EXPECT_EQ(typedPort(text), row.windows);
    const ComNameReading as = readComName(text, kHighestPort);
    EXPECT_EQ(as.port, row.windows.value_or(0));
    EXPECT_EQ(as.error.isEmpty(), row.windows.has_value()) << as.error.toStdString();
    if (!row.windows) {
        EXPECT_TRUE(as.error.contains(QStringLiteral("COM1..COM16")));
    }
    const SignPortReading cli = readSignPort(text, kAnyPort, true);
    EXPECT_EQ(cli.port, row.cli);
    if (!row.cli) {
        EXPECT_TRUE(cli.error.contains(QStringLiteral("COM1 and up")));
    }
    // What is read prints back as the name every place shows.
    if (row.cli) {
        EXPECT_EQ(readSignPort(portText(*row.cli), kAnyPort, true).port, row.cli);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Ports, PortTexts,
    ::testing::Values(
        PortRow{"First", "COM1", 1, SignPort::com(1)},
        PortRow{"Highest", "COM16", 16, SignPort::com(16)},
        PortRow{"LowerCase", "com3", 3, SignPort::com(3)},
        PortRow{"BlanksAround", "  COM7 ", 7, SignPort::com(7)},
        PortRow{"BeyondTheWindows", "COM17", std::nullopt, SignPort::com(17)},
        PortRow{"FarBeyond", "COM1000", std::nullopt, SignPort::com(1000)},
        PortRow{"Zero", "COM0", std::nullopt, std::nullopt},
        PortRow{"NoNumber", "COM", std::nullopt, std::nullopt},
        PortRow{"BlankInside", "COM 3", std::nullopt, std::nullopt},
        PortRow{"NumberAlone", "3", std::nullopt, std::nullopt},
        PortRow{"Negative", "COM-1", std::nullopt, std::nullopt},
        PortRow{"Empty", "", std::nullopt, std::nullopt},
        PortRow{"DevicePath", "/dev/ttyACM0", std::nullopt,
                SignPort::device(QStringLiteral("/dev/ttyACM0"))},
        PortRow{"WindowsDevicePath", "\\\\.\\COM3", std::nullopt,
                SignPort::device(QStringLiteral("\\\\.\\COM3"))},
        PortRow{"RawTcp", "tcp://shop2:4001", std::nullopt,
                SignPort::at({NetworkScheme::Tcp, QStringLiteral("shop2"), 4001})},
        PortRow{"TelnetInTls", "RFC2217+TLS://10.0.0.5:7000", std::nullopt,
                SignPort::at({NetworkScheme::Rfc2217Tls, QStringLiteral("10.0.0.5"), 7000})},
        PortRow{"LinkLocal", "tcp://[fe80::1%25eth0]:4001", std::nullopt,
                SignPort::at({NetworkScheme::Tcp, QStringLiteral("fe80::1%eth0"), 4001})}),
    [](const ::testing::TestParamInfo<PortRow>& row) { return std::string(row.param.name); });

TEST(PortPrinter, ComNamesAndAdapterNamesHaveOneSpelling) {
    EXPECT_EQ(comName(12), QStringLiteral("COM12"));
    EXPECT_EQ(portText(SignPort::com(12)), QStringLiteral("COM12"));
    EXPECT_EQ(portText(SignPort::device("/dev/pts/3")), QStringLiteral("/dev/pts/3"));
    EXPECT_EQ(portText(SignPort::at({NetworkScheme::Rfc2217, QStringLiteral("shop2"), 4001})),
              QStringLiteral("rfc2217://shop2:4001"));
    // A text with a scheme is read as an address only, never as a device: its fault is named.
    const SignPortReading noPort = readSignPort(QStringLiteral("tcp://shop2"), kAnyPort, true);
    EXPECT_FALSE(noPort.port);
    EXPECT_FALSE(noPort.error.isEmpty());
    EXPECT_EQ(adapterFriendlyName(12), QStringLiteral("USB-SERIAL CH340 (COM12)"));
    EXPECT_EQ(chooserCaption(12), adapterFriendlyName(12));
    EXPECT_TRUE(adapterFriendlyName(12).startsWith(kAdapterPrefix));
}

// A device this program named carries its COM number: discovery takes it from there, not from
// the name at the driver's fixed place (which gives COM100 for a four-digit number).
TEST(DiscoveryOfNamedDevices, TheCarriedNumberIsTheOneFound) {
    const std::vector<SerialDevice> devices{
        {"/dev/ttyUSB999", adapterFriendlyName(1000), 1000, {0x1a86, 0x7523, "A1", "1-1"}},
        {"/dev/ttyS0", "ttyS0", 0, {}},
        {"/dev/x", "usb-serial ch340 (COM5)", 5, {}},  // the name decides, case and all
        {"\\\\.\\COM4", "USB-SERIAL CH340 (COM4)", 0, {}}};
    EXPECT_EQ(findAdapterPorts(devices), (std::vector<int>{1000, 4}));
    EXPECT_EQ(findAdapterPorts(QStringList{adapterFriendlyName(1000)}), std::vector<int>{100});
}

}  // namespace
}  // namespace tavlo
