/*
 * Compares the name friendlyName builds for each port record in a table with the exact text
 * expected, description first and port in parentheses.
 */
#include "port/friendly_name.h"
#include "port/port_discovery.h"

#include <gtest/gtest.h>

using namespace tavlo;

TEST(FriendlyName, DescriptionAndPortName) {
    struct Case {
        PortFields port;
        const char* name;
    };
    // The suffix is the short name COM3, not the device path; with an empty description the whole
    // name is empty, not "(COM9)".
    const Case cases[] = {
        {{"COM3", "\\\\.\\COM3", "USB-SERIAL CH340", true, 0x1a86, 0x7523},
         "USB-SERIAL CH340 (COM3)"},
        {{"COM12", "\\\\.\\COM12", "USB-SERIAL CH340", true, 0x1a86, 0x7523},
         "USB-SERIAL CH340 (COM12)"},
        {{"COM1", "\\\\.\\COM1", "Communications Port", false, 0, 0}, "Communications Port (COM1)"},
        {{"COM9", "\\\\.\\COM9", "", false, 0, 0}, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(friendlyName(c.port), QString::fromUtf8(c.name)) << c.name;
}
