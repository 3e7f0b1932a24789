/*
 * Sets the speed and the clock display of one or more signs. Values come from the options, their
 * defaults or a message file, and optionOrMessage settles which text counts. Both are parsed into
 * one DisplaySettings before any session is used, so a bad value reaches no sign, and
 * runOnEverySign then gives the same settings to each.
 */
#include "cli_commands.h"
#include "cli_message.h"
#include "cli_session.h"
#include "cli_signs.h"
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
    addMessageOption(parser);
    if (const auto done = parseSubcommand(parser, args)) return *done;
    std::optional<MessageFile> message;
    if (const auto refused = readMessageOption(parser, &message)) return *refused;
    // The parser accepts loose words without complaint, so a text meant for send has to be refused
    // here.
    if (!parser.positionalArguments().isEmpty())
        return usageError(QStringLiteral("settings takes no text"));
    std::vector<SignTarget> signs;
    if (const auto refused = readSignTargets(parser, message ? &*message : nullptr, &signs))
        return *refused;
    // The file's values are turned back into the text an option would hold, true into "on" for
    // instance, so that both sources pass the same parsing and range check. A value the file lacks
    // stays unset.
    std::optional<QString> fileSpeed, fileClock;
    if (message) {
        if (message->speed) fileSpeed = QString::number(*message->speed);
        if (message->clockDisplay)
            fileClock = *message->clockDisplay ? QStringLiteral("on") : QStringLiteral("off");
    }
    const auto speed = parseSpeed(optionOrMessage(parser, QStringLiteral("speed"), fileSpeed));
    if (!speed) return usageError(QStringLiteral("--speed takes a whole number from 1 to 99"));
    const auto clockShown =
        parseOnOff(optionOrMessage(parser, QStringLiteral("clock-display"), fileClock));
    if (!clockShown) return usageError(QStringLiteral("--clock-display takes on or off"));

    // Both lambdas hold this object by reference, so it must live until runOnEverySign has
    // finished with the sessions.
    const DisplaySettings settings{*speed, *clockShown};
    return runOnEverySign(signs, [&settings](SignSession& session, const SignProgress&) {
        return session.displaySettings([&settings] { return settings; });
    });
}

}  // namespace tavlo::cli
