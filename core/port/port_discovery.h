#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace tavlo {

// How the CH340 driver begins an adapter's friendly name, "USB-SERIAL CH340 (COMn)".
inline const QString kAdapterPrefix = QStringLiteral("USB-SERIAL CH340");
// The highest port the port box and the chooser offer.
inline constexpr int kHighestPort = 16;
// Adapters one detection keeps; the chooser offers the first kChooserEntries of them.
inline constexpr int kFoundCapacity = 10;
inline constexpr int kChooserEntries = 5;

// The port number in a friendly name: nullopt when the name is not an adapter's, otherwise the
// number read where the driver puts it (0 when the name carries no digits there).
std::optional<int> adapterPortNumber(const QString& friendlyName);

// True for an adapter's name that carries a usable port number.
bool isAdapterName(const QString& friendlyName);

// The adapters' port numbers, scanning the friendly names in the platform's order. An empty name
// is a device without one; it is skipped and the scan goes on. A name with no usable port number
// is no adapter. Adapters beyond the first kFoundCapacity are left out.
std::vector<int> findAdapterPorts(const QStringList& friendlyNames);

enum class DiscoveryOutcome {
    NoAdapter,   // nothing changes; message
    OneAdapter,  // the port becomes current; message
    OutOfRange,  // one adapter above the highest port: nothing changes; message
    Several,     // the chooser opens; no message
};

struct DiscoveryDecision {
    DiscoveryOutcome outcome = DiscoveryOutcome::NoAdapter;
    int port = 0;     // the single adapter's port (OneAdapter, OutOfRange)
    QString message;  // empty for Several
};

// What a detection that found `found` (in the order found) leads to.
DiscoveryDecision decide(const std::vector<int>& found);

// "COM" and the number, as the port box shows a port.
QString comName(int port);

// No highest port: the CLI's --port COMn reaches every ttyUSB device there is.
inline constexpr int kAnyPort = 999999999;

// A COM port name read against the range of ports a place takes: "COM" and a number 1..highest,
// in any case, blanks around it allowed. `port` is 0 when the text names none, and `error` then
// says why, naming the range ("COM1..COM16", or "COM1 and up" for kAnyPort).
struct ComNameReading {
    int port = 0;
    QString error;
};
ComNameReading readComName(const QString& text, int highest);

// The port a text typed into the port box names (COM1..kHighestPort); nullopt for anything else.
// The windows, the chooser and every registration of a virtual sign take this range.
std::optional<int> typedPort(const QString& text);

// The chooser: its heading, and an entry's caption ("USB-SERIAL CH340 (COMn)", with
// "  端口超范围" for a port it will not offer).
inline const QString kChooserHeading =
    QStringLiteral("检测到多个有效USB端口,请选择与显示屏连接的端口");
QString chooserCaption(int port);
bool chooserOffers(int port);

}  // namespace tavlo
