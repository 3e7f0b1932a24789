/*
 * Follows device names through discovery without a window or hardware: a number is read from one
 * name, the ports are collected from a list, and those ports become an outcome with its message.
 * The chooser's captions are checked in the other direction, since a caption must read back as an
 * adapter name. The last test covers port names typed by a person, which have a reader and error
 * texts of their own. The functions are called with plain values and the tests share no state, so
 * they can run in any order.
 */
#include "port/port_discovery.h"

#include <gtest/gtest.h>

#include <vector>

using namespace tavlo;

namespace {

// Builds well-formed names in the order given, without sorting, so a test can tell list order from
// numeric order.
QStringList adapters(std::initializer_list<int> ports) {
    QStringList names;
    for (int port : ports) names << QStringLiteral("USB-SERIAL CH340 (COM%1)").arg(port);
    return names;
}

}  // namespace

// adapterPortNumber has three kinds of answer: nullopt when the prefix does not match, 0 when it
// matches but no number stands in the expected place, and otherwise the number, with no upper
// limit of 16 applied.
TEST(AdapterName, PrefixAndPortNumber) {
    struct Case {
        const char* name;
        std::optional<int> port;  // nullopt: no adapter
    };
    // The number is read at a fixed place after the prefix. "CH3400 (COM3)" still begins with the
    // prefix, but its extra 0 shifts the rest by one character, so the result is 0 and not 3.
    // "COM1000" gives 100, its first three digits.
    const Case cases[] = {
        {"USB-SERIAL CH340 (COM3)", 3},
        {"USB-SERIAL CH340 (COM12)", 12},
        {"USB-SERIAL CH340 (COM16)", 16},
        {"USB-SERIAL CH340 (COM17)", 17},
        {"USB-SERIAL CH340 (COM100)", 100},
        {"USB-SERIAL CH340 (COM255)", 255},
        // Three characters at most are read.
        {"USB-SERIAL CH340 (COM1000)", 100},
        {"USB-SERIAL CH340 (COM7) #2", 7},
        // The prefix is matched exactly.
        {"usb-serial ch340 (COM3)", std::nullopt},
        {"USB-Serial CH340 (COM3)", std::nullopt},
        {"USB-SERIAL CH34 (COM3)", std::nullopt},
        {" USB-SERIAL CH340 (COM3)", std::nullopt},
        {"Communications Port (COM1)", std::nullopt},
        {"Prolific USB-to-Serial Comm Port (COM5)", std::nullopt},
        {"", std::nullopt},
        // The prefix with no number where the driver puts it.
        {"USB-SERIAL CH340", 0},
        {"USB-SERIAL CH340 (COMx)", 0},
        {"USB-SERIAL CH340 (/dev/ttyS0)", 0},
        {"USB-SERIAL CH3400 (COM3)", 0},
    };
    for (const Case& c : cases) {
        const QString name = QString::fromUtf8(c.name);
        EXPECT_EQ(adapterPortNumber(name), c.port) << c.name;
        // A name counts as an adapter only with a port of at least 1, so nullopt and 0 both come
        // out as false here.
        EXPECT_EQ(isAdapterName(name), c.port.value_or(0) >= 1) << c.name;
    }
}

TEST(Detect, FindsTheAdaptersInListOrder) {
    struct Case {
        const char* what;
        QStringList names;
        std::vector<int> found;
    };
    // Two more than the table holds, so the last row shows which ones are dropped: COM11 and
    // COM12, the last in the list.
    QStringList twelve;
    for (int port = 1; port <= 12; ++port)
        twelve << QStringLiteral("USB-SERIAL CH340 (COM%1)").arg(port);
    // Names that are skipped leave no gap: the ports found before and after them stand next to
    // each other. Range is not judged at this step, which is why 17 and 100 are kept for decide to
    // report.
    const Case cases[] = {
        {"no device", {}, {}},
        {"only a built-in port", {"Communications Port (COM1)"}, {}},
        {"one adapter", adapters({3}), {3}},
        {"two adapters, listed order kept", adapters({7, 3}), {7, 3}},
        {"other devices around",
         {"Communications Port (COM1)", "USB-SERIAL CH340 (COM4)", "ECP Printer Port (LPT1)"},
         {4}},
        {"a lower-case name is no adapter",
         {"usb-serial ch340 (COM3)", "USB-SERIAL CH340 (COM5)"},
         {5}},
        // A device without a name does not end the scan.
        {"nameless device first", {"", "USB-SERIAL CH340 (COM4)"}, {4}},
        {"nameless device between",
         {"USB-SERIAL CH340 (COM3)", "", "USB-SERIAL CH340 (COM5)"},
         {3, 5}},
        // Port 0 is no port.
        {"malformed name", {"USB-SERIAL CH340 (COMx)", "USB-SERIAL CH340 (COM6)"}, {6}},
        {"only a malformed name", {"USB-SERIAL CH340"}, {}},
        {"out-of-range ports are kept", adapters({17, 100}), {17, 100}},
        // The table holds ten; the ones after them are left out.
        {"twelve adapters", twelve, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(findAdapterPorts(c.names), c.found) << c.what;
    }
}

TEST(Decide, FourOutcomesWithTheirMessages) {
    // The port is 0 when there is none or no single one. OutOfRange still carries the number that
    // was found, such as 17, so a caller must look at the outcome before using the port.
    struct Case {
        QStringList names;
        DiscoveryOutcome outcome;
        int port;
        QString message;
    };
    // The number of adapters is decided before the range: COM17 alone is OutOfRange, but COM17
    // with COM20 is Several, with no message, and the chooser marks each as out of range.
    const Case cases[] = {
        {{}, DiscoveryOutcome::NoAdapter, 0, QStringLiteral("端口不存在，请检查硬件连接？")},
        {{"Communications Port (COM1)"},
         DiscoveryOutcome::NoAdapter,
         0,
         QStringLiteral("端口不存在，请检查硬件连接？")},
        {adapters({3}), DiscoveryOutcome::OneAdapter, 3, QStringLiteral("端口检测成功，端口:COM3")},
        {adapters({12}), DiscoveryOutcome::OneAdapter, 12,
         QStringLiteral("端口检测成功，端口:COM12")},
        {adapters({16}), DiscoveryOutcome::OneAdapter, 16,
         QStringLiteral("端口检测成功，端口:COM16")},
        {adapters({17}), DiscoveryOutcome::OutOfRange, 17,
         QStringLiteral("端口:COM17端口超出范围，请修改端口为16之内")},
        {adapters({100}), DiscoveryOutcome::OutOfRange, 100,
         QStringLiteral("端口:COM100端口超出范围，请修改端口为16之内")},
        {adapters({3, 7}), DiscoveryOutcome::Several, 0, {}},
        {adapters({17, 20}), DiscoveryOutcome::Several, 0, {}},
    };
    for (const Case& c : cases) {
        // Goes through findAdapterPorts as well, so the rows start from device names and test both
        // steps together.
        const DiscoveryDecision decision = decide(findAdapterPorts(c.names));
        EXPECT_EQ(decision.outcome, c.outcome) << c.names.join('|').toStdString();
        EXPECT_EQ(decision.port, c.port) << c.names.join('|').toStdString();
        EXPECT_EQ(decision.message, c.message) << c.names.join('|').toStdString();
    }
}

TEST(Chooser, CaptionsAndWhatIsOffered) {
    EXPECT_EQ(chooserCaption(3), QStringLiteral("USB-SERIAL CH340 (COM3)"));
    EXPECT_EQ(chooserCaption(16), QStringLiteral("USB-SERIAL CH340 (COM16)"));
    EXPECT_EQ(chooserCaption(20), QStringLiteral("USB-SERIAL CH340 (COM20)  端口超范围"));
    // 16 and 17 are the two sides of the limit.
    EXPECT_TRUE(chooserOffers(16));
    EXPECT_FALSE(chooserOffers(17));
    // Every offered caption is itself an adapter name for the same port.
    for (int port = 1; port <= kHighestPort; ++port)
        EXPECT_EQ(adapterPortNumber(chooserCaption(port)), port);
}

// One reading of "COMn" for every place, each with its own range, the range named in the error:
// the windows, the chooser and --as take COM1..16, the CLI's --port any n from 1.
TEST(ComName, ReadAgainstTheRangeOfThePlace) {
    // The highest port also shapes the wording of the error: with kHighestPort the range reads
    // COM1..COM16, with kAnyPort it reads "COM1 and up".
    const struct {
        const char* name;
        QString text;
        int highest;
        int port;
        QString error;  // contained in the error; empty when the port is read
    } cases[] = {
        {"first port", "COM1", kHighestPort, 1, ""},
        {"highest the windows offer", "COM16", kHighestPort, 16, ""},
        {"any case, blanks around", " com7 ", kHighestPort, 7, ""},
        {"leading zero", "COM07", kHighestPort, 7, ""},
        {"beyond the windows", "COM17", kHighestPort, 0, "COM17 is outside COM1..COM16"},
        {"lower case beyond the windows", "com20", kHighestPort, 0, "COM20 is outside COM1..COM16"},
        {"zero", "COM0", kHighestPort, 0, "COM0 is outside COM1..COM16"},
        {"CLI: ttyUSB19", "COM20", kAnyPort, 20, ""},
        {"CLI: a large number", "COM1000", kAnyPort, 1000, ""},
        {"CLI: zero", "COM0", kAnyPort, 0, "COM0 is outside COM1 and up"},
        {"CLI: beyond any number", "COM99999999999999999999", kAnyPort, 0, "outside COM1 and up"},
        {"no number", "COM", kHighestPort, 0, "\"COM\" is not a COM port (COM1..COM16)"},
        {"a sign", "COM-1", kHighestPort, 0, "is not a COM port"},
        {"a letter", "COMx", kAnyPort, 0, "\"COMx\" is not a COM port (COM1 and up)"},
        {"a device name", "ttyUSB0", kAnyPort, 0, "is not a COM port"},
        {"empty", "", kHighestPort, 0, "is not a COM port"},
    };
    // Two refusals are kept apart. Digits that name a port beyond the range are "outside" it, even
    // when they are too many for an int, and the name is repeated in capitals, so com20 is
    // reported as COM20. Text without a plain number after COM, such as COM-1, "is not a COM
    // port".
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ComNameReading r = readComName(c.text, c.highest);
        EXPECT_EQ(r.port, c.port);
        // The empty case needs its own check, because every string contains the empty string and
        // contains() would accept any error.
        if (c.error.isEmpty()) {
            EXPECT_TRUE(r.error.isEmpty()) << r.error.toStdString();
        } else {
            EXPECT_TRUE(r.error.contains(c.error)) << r.error.toStdString();
        }
        // typedPort takes no range, so it is compared only on the rows for COM1..16. Its nullopt
        // is mapped to 0, the port a refused reading has.
        if (c.highest == kHighestPort) {
            EXPECT_EQ(typedPort(c.text).value_or(0), c.port);
        }
    }
}
