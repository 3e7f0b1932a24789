/*
 * Turns a survey of the USB bus into one finding and a bilingual message for the user. Each
 * adapter is classed by the first thing it lacks, the classes are ranked, and the adapter nearest
 * to working decides the result. withDiagnosis() then joins that result to a discovery message.
 * Nothing here touches the system or keeps state: the answer depends on the survey passed in.
 */
#include "port/adapter_diagnostics.h"

#include "common/user_messages.h"

#include <algorithm>

namespace tavlo {

namespace {

QString noAdapterMessage() {
    return QStringLiteral(
        "USB 总线上没有 CH340 适配器（1a86:7523 或 1a86:5523），请检查 USB 线是否插好。\r\n"
        "No CH340 adapter (1a86:7523 or 1a86:5523) is on the USB bus: check the USB cable.");
}

QString noTtyMessage() {
    return QStringLiteral(
        "USB 总线上有 CH340 适配器，但没有对应的串口设备 /dev/ttyUSB*，通常是 brltty 占用了它。"
        "请执行 sudo apt remove brltty 卸载它，或执行 sudo systemctl mask brltty-udev.service "
        "停用它，然后重新插上适配器。\r\n"
        "A CH340 adapter is on the USB bus but has no serial device /dev/ttyUSB*: usually brltty "
        "claimed it. Remove it with sudo apt remove brltty, or disable it with "
        "sudo systemctl mask brltty-udev.service, then plug the adapter in again.");
}

QString noDeviceNodeMessage(const WchAdapter& adapter) {
    // The two-argument arg() fills every %1 and %2 in one pass, so both language lines get the
    // same names.
    return QStringLiteral(
               "内核已为 CH340 适配器创建了 %1，但 %2 不存在，请检查 udev 是否在运行。\r\n"
               "The kernel made %1 for the CH340 adapter but %2 is missing: check that "
               "udev is running.")
        .arg(adapter.ttyName, adapter.devicePath);
}

QString noAccessMessage(const WchAdapter& adapter) {
    return QStringLiteral("当前用户无权打开 %1。%2\r\nThis user may not open %1. %3")
        .arg(adapter.devicePath, dialoutAdvice().chinese, dialoutAdvice().english);
}

AdapterFinding findingOf(const WchAdapter& adapter) {
    // The order matters: the survey sets the two flags only for an adapter with a tty name, so
    // testing them first would report a missing serial device as a missing node or as denied
    // access.
    if (adapter.ttyName.isEmpty()) return AdapterFinding::NoTty;
    if (!adapter.deviceNodeExists) return AdapterFinding::NoDeviceNode;
    if (!adapter.userMayOpen) return AdapterFinding::NoAccess;
    return AdapterFinding::Ready;
}

// Lower is more useful to the user.
int rank(AdapterFinding finding) {
    switch (finding) {
        case AdapterFinding::Ready:
            return 0;
        case AdapterFinding::NoAccess:
            return 1;
        case AdapterFinding::NoDeviceNode:
            return 2;
        case AdapterFinding::NoTty:
            return 3;
        default:
            return 4;
    }
}

}  // namespace

QString withDiagnosis(const QString& message, const AdapterDiagnosis& diagnosis) {
    // "No adapter on the bus" only repeats the message; the other findings name a fix.
    if (diagnosis.message.isEmpty() || diagnosis.finding == AdapterFinding::NoAdapter)
        return message;
    return message + QStringLiteral("\r\n\r\n") + diagnosis.message;
}

AdapterDiagnosis diagnoseAdapters(const UsbSurvey& survey) {
    if (!survey.busReadable) return {AdapterFinding::Unknown, {}};
    if (survey.adapters.isEmpty()) return {AdapterFinding::NoAdapter, noAdapterMessage()};

    // The empty list was handled above, so `best` can be dereferenced. On equal ranks the first
    // adapter listed wins. With one adapter lacking a tty (3) and one lacking access (1), the user
    // is told about access.
    const auto best = std::min_element(survey.adapters.begin(), survey.adapters.end(),
                                       [](const WchAdapter& a, const WchAdapter& b) {
                                           return rank(findingOf(a)) < rank(findingOf(b));
                                       });
    switch (const AdapterFinding finding = findingOf(*best)) {
        case AdapterFinding::Ready:
            return {finding, {}};
        case AdapterFinding::NoAccess:
            return {finding, noAccessMessage(*best)};
        case AdapterFinding::NoDeviceNode:
            return {finding, noDeviceNodeMessage(*best)};
        default:
            // findingOf() yields four values and three have their own case, so NoTty is what
            // arrives here.
            return {AdapterFinding::NoTty, noTtyMessage()};
    }
}

}  // namespace tavlo
