/*
 * Builds the listing as one string and prints nothing itself. The devices come first, one a line,
 * then a blank line, then what detectPorts concludes from the same devices and the diagnosis
 * passed in.
 */
#include "ports_report.h"

#include "port/port_detection.h"

#include <algorithm>

namespace tavlo::cli {

QString portsReport(const std::vector<SerialDevice>& devices, const AdapterDiagnosis& diagnosis) {
    // The longest path sets the column: with COM3 and COM12 it is 5 wide and COM3 gets one space.
    // Marked and unmarked lines both start with two characters, so the names line up.
    qsizetype pathWidth = 0;
    for (const SerialDevice& d : devices) pathWidth = std::max(pathWidth, d.devicePath.size());

    QString out;
    for (const SerialDevice& d : devices) {
        const QString mark =
            isAdapterName(d.friendlyName) ? QStringLiteral("* ") : QStringLiteral("  ");
        const QString name =
            d.friendlyName.isEmpty() ? QStringLiteral("(no friendly name)") : d.friendlyName;
        out += mark + d.devicePath.leftJustified(pathWidth) + QStringLiteral("  ") + name +
               QLatin1Char('\n');
    }
    if (devices.empty()) out += QStringLiteral("(no serial ports present)\n");
    out += QLatin1Char('\n');

    // The detection the windows' find-port button makes, and the message it shows.
    const PortDetection detected = detectPorts(devices, [&diagnosis] { return diagnosis; });
    const DiscoveryDecision& decision = detected.decision;
    // Every outcome but Several is told by its message alone. The message is copied because
    // replace edits in place, and its CR LF line ends become plain ones for the terminal.
    if (decision.outcome != DiscoveryOutcome::Several)
        return out +
               QString(decision.message).replace(QStringLiteral("\r\n"), QStringLiteral("\n")) +
               QLatin1Char('\n');
    // Several adapters: what the chooser would offer, every adapter found, not only five.
    out += kChooserHeading + QLatin1Char('\n');
    // One line for each adapter found, in the order of detection.
    for (const int port : detected.found)
        out += QStringLiteral("  ") + chooserCaption(port) + QLatin1Char('\n');
    return out;
}

}  // namespace tavlo::cli
