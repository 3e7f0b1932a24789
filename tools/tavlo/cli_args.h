#pragma once

#include "port/network_address.h"
#include "protocol/command_packet.h"
#include "protocol/network_line.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace tavlo::cli {

// Where --port points: a COM number the port map resolves, a device path used as it is, or a
// sign on the network; and how a network port is connected (--timeout, --ca-file, --cert,
// --key).
struct PortChoice {
    int comNumber = 1;
    QString devicePath;  // set for a path such as /dev/ttyACM0 or a pseudo-terminal
    std::optional<NetworkAddress> network;  // set for tcp://, rfc2217://, tls://, rfc2217+tls://
    NetworkOptions networkOptions;
};

// "COM3" (any case, any n from 1), a device path or a network address; nullopt for anything else
// ("COM0", "", "COMx", "tcp://host"), with the reason in `why` when it is given.
std::optional<PortChoice> parsePort(const QString& text, QString* why = nullptr);
// A whole number among the sign's speeds (1..99), and those speeds as help texts write them.
std::optional<int> parseSpeed(const QString& text);
QString speedRangeText();
// "on" / "off".
std::optional<bool> parseOnOff(const QString& text);
// "YYYY-MM-DD HH:MM:SS", a real local date and time.
std::optional<QDateTime> parseLocalTime(const QString& text);
// Why --size, --voffset or --hoffset cannot be used, read as the window reads its boxes (size
// 1..32767, offsets -16..16); empty when all three can.
QString typographyUsageError(const QString& size, const QString& vOffset, const QString& hOffset);

}  // namespace tavlo::cli
