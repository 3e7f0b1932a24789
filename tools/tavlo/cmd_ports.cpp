#include "cli_commands.h"
#include "cli_session.h"
#include "port/device_list.h"
#include "ports_report.h"

#include <cstdio>

namespace tavlo::cli {

int runPortsCommand(const QStringList& args) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("List the serial ports present, adapters marked with *, and the port that "
                       "automatic port detection finds."));
    if (const auto done = parseSubcommand(parser, args)) return *done;
    if (!parser.positionalArguments().isEmpty())
        return usageError(QStringLiteral("ports takes no arguments"));

    const SystemDeviceList devices;
    const QByteArray report =
        portsReport(devices.presentDevices(), devices.diagnoseAdapters()).toUtf8();
    std::fwrite(report.constData(), 1, static_cast<size_t>(report.size()), stdout);
    std::fflush(stdout);
    return kExitDone;
}

}  // namespace tavlo::cli
