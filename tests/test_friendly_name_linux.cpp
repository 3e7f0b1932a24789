#include "port/friendly_name.h"
#include "port/port_discovery.h"
#include "port/port_names.h"

#include <gtest/gtest.h>

using namespace tavlo;

TEST(FriendlyName, Ch340OnTtyUsbIsNamedAsTheDriverWould) {
    struct Case {
        PortFields port;
        const char* name;
    };
    const Case cases[] = {
        {{"ttyUSB0", "/dev/ttyUSB0", "USB Serial", true, 0x1a86, 0x7523},
         "USB-SERIAL CH340 (COM1)"},
        {{"ttyUSB11", "/dev/ttyUSB11", "USB2.0-Ser!", true, 0x1a86, 0x5523},
         "USB-SERIAL CH340 (COM12)"},
        {{"ttyUSB2", "/dev/ttyUSB2", "", true, 0x1a86, 0x7523}, "USB-SERIAL CH340 (COM3)"},
        // Another WCH chip, another vendor, a CH340 not on a ttyUSB device.
        {{"ttyUSB0", "/dev/ttyUSB0", "USB Serial", true, 0x1a86, 0x55d4},
         "USB Serial (/dev/ttyUSB0)"},
        {{"ttyUSB1", "/dev/ttyUSB1", "FT232R USB UART", true, 0x0403, 0x6001},
         "FT232R USB UART (/dev/ttyUSB1)"},
        {{"ttyACM0", "/dev/ttyACM0", "USB Serial", true, 0x1a86, 0x7523},
         "USB Serial (/dev/ttyACM0)"},
        {{"ttyS0", "/dev/ttyS0", "", false, 0, 0}, "/dev/ttyS0"},
        // A description that looks like an adapter's carries no port number.
        {{"ttyS4", "/dev/ttyS4", "USB-SERIAL CH340", false, 0, 0}, "USB-SERIAL CH340 (/dev/ttyS4)"},
    };
    for (const Case& c : cases) {
        const QString name = friendlyName(c.port);
        EXPECT_EQ(name, QString::fromUtf8(c.name)) << c.name;
        // An adapter found by its name opens the very device it was found on.
        if (isAdapterName(name)) {
            EXPECT_EQ(comDevicePath(*adapterPortNumber(name)), c.port.systemLocation) << c.name;
        }
    }
}
