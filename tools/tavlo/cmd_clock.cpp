/*
 * Parses the clock subcommand, picks the time source, then has every target sign's session set its
 * clock from it. A bad argument returns an exit status before any session starts.
 */
#include "cli_commands.h"
#include "cli_session.h"
#include "cli_signs.h"
#include "protocol/clock.h"
#include "protocol/commands.h"

namespace tavlo::cli {

int runClockCommand(const QStringList& args) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Set the sign's clock to the local time (or --time)."));
    addPortOption(parser);
    parser.addOption(QCommandLineOption(
        QStringLiteral("time"), QStringLiteral("Send this local time instead of the clock's."),
        QStringLiteral("YYYY-MM-DD HH:MM:SS")));
    if (const auto done = parseSubcommand(parser, args)) return *done;
    if (!parser.positionalArguments().isEmpty())
        return usageError(QStringLiteral("clock takes no text"));
    std::vector<SignTarget> signs;
    // No message file here, so without --port or --signs the target is the --port default.
    if (const auto refused = readSignTargets(parser, nullptr, &signs)) return *refused;

    std::unique_ptr<Clock> clock = std::make_unique<SystemClock>();
    if (parser.isSet(QStringLiteral("time"))) {
        const auto t = parseLocalTime(parser.value(QStringLiteral("time")));
        if (!t)
            return usageError(
                QStringLiteral("--time takes a real date and time as \"YYYY-MM-DD HH:MM:SS\""));
        clock = std::make_unique<FixedClock>(*t);
    }
    // With several signs this runs on their threads at once, sharing one clock; capturing it by
    // reference holds because runOnEverySign waits for every thread before returning.
    return runOnEverySign(signs, [&clock](SignSession& session, const SignProgress&) {
        return session.clockSet(*clock);
    });
}

}  // namespace tavlo::cli
