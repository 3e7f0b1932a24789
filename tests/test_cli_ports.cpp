/*
 * Pins the exact text that portsReport builds from a list of serial devices, with and without an
 * adapter diagnosis. The first two tests feed it fixed lists and diagnoses, so they need no
 * hardware. The last one runs the built program and compares its output with a report made in this
 * process from the same machine's devices.
 */
#include "port/device_list.h"
#include "ports_report.h"
#include "run_program.h"

#include <gtest/gtest.h>

using namespace tavlo;
using namespace tavlo::test;

TEST(CliPorts, ReportOverScriptedDeviceLists) {
    struct Case {
        const char* what;
        std::vector<SerialDevice> devices;
        const char* report;
    };
    // The star follows the friendly name, not the path: /dev/ttyUSB1 with an empty name stays
    // unmarked and is left out of the closing choice list. Paths are padded to the longest one, so
    // /dev/ttyS0 gets two extra spaces beside /dev/ttyUSB2. COM17 and COM20 are over the limit of
    // 16, yet keep their star.
    const Case cases[] = {
        {"nothing present", {}, "(no serial ports present)\n\n端口不存在，请检查硬件连接？\n"},
        {"only other ports",
         {{"/dev/ttyS0", "/dev/ttyS0"}, {"/dev/ttyACM0", ""}},
         "  /dev/ttyS0    /dev/ttyS0\n"
         "  /dev/ttyACM0  (no friendly name)\n"
         "\n端口不存在，请检查硬件连接？\n"},
        {"one adapter",
         {{"/dev/ttyS0", "/dev/ttyS0"}, {"/dev/ttyUSB2", "USB-SERIAL CH340 (COM3)"}},
         "  /dev/ttyS0    /dev/ttyS0\n"
         "* /dev/ttyUSB2  USB-SERIAL CH340 (COM3)\n"
         "\n端口检测成功，端口:COM3\n"},
        {"one adapter out of range",
         {{"/dev/ttyUSB16", "USB-SERIAL CH340 (COM17)"}},
         "* /dev/ttyUSB16  USB-SERIAL CH340 (COM17)\n"
         "\n端口:COM17端口超出范围，请修改端口为16之内\n"},
        {"several adapters",
         {{"/dev/ttyUSB0", "USB-SERIAL CH340 (COM1)"},
          {"/dev/ttyUSB1", ""},
          {"/dev/ttyUSB19", "USB-SERIAL CH340 (COM20)"}},
         "* /dev/ttyUSB0   USB-SERIAL CH340 (COM1)\n"
         "  /dev/ttyUSB1   (no friendly name)\n"
         "* /dev/ttyUSB19  USB-SERIAL CH340 (COM20)\n"
         "\n检测到多个有效USB端口,请选择与显示屏连接的端口\n"
         "  USB-SERIAL CH340 (COM1)\n"
         "  USB-SERIAL CH340 (COM20)  端口超范围\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cli::portsReport(c.devices).toStdString(), std::string(c.report)) << c.what;
    }
}

TEST(CliPorts, NoAdapterIsExplainedByWhatTheBusShows) {
    const AdapterDiagnosis brltty{
        AdapterFinding::NoTty,
        QStringLiteral("适配器没有串口设备\r\nThe adapter has no serial device")};
    // The diagnosis follows as a paragraph of its own, its \r\n turned into \n and a final newline
    // added.
    EXPECT_EQ(cli::portsReport({}, brltty).toStdString(),
              std::string("(no serial ports present)\n\n端口不存在，请检查硬件连接？\n\n"
                          "适配器没有串口设备\nThe adapter has no serial device\n"));
    // "No adapter on the bus" adds nothing to the message that says so.
    const AdapterDiagnosis none{AdapterFinding::NoAdapter,
                                QStringLiteral("总线上没有适配器\r\nNo adapter on the bus")};
    EXPECT_EQ(cli::portsReport({}, none).toStdString(),
              std::string("(no serial ports present)\n\n端口不存在，请检查硬件连接？\n"));
    // A found adapter needs no explanation, whatever the bus says.
    const std::vector<SerialDevice> one{{"/dev/ttyUSB2", "USB-SERIAL CH340 (COM3)"}};
    EXPECT_FALSE(cli::portsReport(one, brltty).contains(QStringLiteral("适配器没有串口设备")));
}

TEST(CliPorts, ListsWhatThisMachineHas) {
    const ProgramResult r = runProgram(QStringLiteral(TAVLO_BIN_DIR "/tavlo"), {"ports"});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    const SystemDeviceList devices;
    // The devices are queried after the program has exited, so a port plugged in or removed in
    // between makes the two texts differ.
    EXPECT_EQ(r.out, cli::portsReport(devices.presentDevices(), devices.diagnoseAdapters()));
    EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
}
