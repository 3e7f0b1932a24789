#include "cli_commands.h"
#include "cli_session.h"
#include "protocol/commands.h"

namespace tavlo::cli {

int runSettingsCommand(const QStringList& args) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Set the sign's speed and clock display."));
    addPortOption(parser);
    parser.addOption(QCommandLineOption(QStringLiteral("speed"),
                                        QStringLiteral("Display speed 1..99 (default 10)."),
                                        QStringLiteral("N"), QStringLiteral("10")));
    parser.addOption(
        QCommandLineOption(QStringLiteral("clock-display"),
                           QStringLiteral("Show the sign's clock: on or off (default on)."),
                           QStringLiteral("on|off"), QStringLiteral("on")));
    if (const auto done = parseSubcommand(parser, args)) return *done;
    if (!parser.positionalArguments().isEmpty())
        return usageError(QStringLiteral("settings takes no text"));
    PortChoice port;
    if (!readPortOption(parser, &port)) return kExitUsage;
    const auto speed = parseSpeed(parser.value(QStringLiteral("speed")));
    if (!speed) return usageError(QStringLiteral("--speed takes a whole number from 1 to 99"));
    const auto clockShown = parseOnOff(parser.value(QStringLiteral("clock-display")));
    if (!clockShown) return usageError(QStringLiteral("--clock-display takes on or off"));

    CliSession session(port);
    const DisplaySettings settings{*speed, *clockShown};
    const CommandOutcome outcome = session.session().displaySettings([&] { return settings; });
    return session.exitStatus(outcome);
}

}  // namespace tavlo::cli
