// Prints the WCH adapter survey of a sysfs tree, one adapter a line, so that a test running as root
// can see the tree as an ordinary user does (root may open any file).
//   tavlo-adapter-survey SYSROOT DEVROOT
// Output: "bus 1" or "bus 0", then per adapter, tab-separated: USB device, product id (hex), tty,
// interface driver, device path, device file exists (0/1), user may open (0/1).

#include "port/adapter_diagnostics.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: tavlo-adapter-survey SYSROOT DEVROOT\n", stderr);
        return 2;
    }
    const tavlo::UsbSurvey survey =
        tavlo::surveyWchAdapters(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]));
    std::printf("bus %d\n", survey.busReadable ? 1 : 0);
    for (const tavlo::WchAdapter& a : survey.adapters) {
        std::printf("%s\t%x\t%s\t%s\t%s\t%d\t%d\n", qPrintable(a.usbDevice), a.productId,
                    qPrintable(a.ttyName), qPrintable(a.interfaceDriver), qPrintable(a.devicePath),
                    a.deviceNodeExists ? 1 : 0, a.userMayOpen ? 1 : 0);
    }
    return 0;
}
