#pragma once

#include "port/device_list.h"
#include "port/sign_port.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace tavlo {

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
// The same over the present devices: a device whose COM number this program knows (it named the
// device itself) is on that port; only a name the driver gave is read for its number.
std::vector<int> findAdapterPorts(const std::vector<SerialDevice>& devices);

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
