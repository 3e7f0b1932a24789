/*
 * Holds the steps the subcommands share: parsing their arguments, gathering text and network
 * settings, running a session on a port and turning the outcome into an exit status. Helpers that
 * may end a command return an optional exit status, where empty means go on, and have already
 * printed what the user should see. Usage errors and failures in the work itself get different
 * statuses, so each check must report through the matching function.
 */
#include "cli_session.h"

#include "cli_message.h"
#include "cli_signs.h"
#include "common/user_messages.h"
#include "glyph/code_page.h"
#include "passphrase_prompt.h"
#include "tools/common/program_args.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cstdio>

namespace tavlo::cli {

// The order matters: comNumber always holds a number, 1 by default, so it counts only when neither
// a network address nor a device path is set.
SignPort signPortOf(const PortChoice& port) {
    if (port.network) return SignPort::at(*port.network);
    return port.devicePath.isEmpty() ? SignPort::com(port.comNumber)
                                     : SignPort::device(port.devicePath);
}

namespace {
// The longest connect timeout --timeout takes: ten minutes, far beyond any network's.
constexpr qint64 kLongestTimeoutMs = 600000;
}  // namespace

// The stop callback captures only `this` and reaches session_ when it is called, which is how a
// signal ends a running command.
CliSession::CliSession(const PortChoice& port)
    : signals_([this] { session_.stop(); }), session_(signPortOf(port), portMap_, sink_) {
    session_.start();
    session_.link().setNetworkOptions(port.networkOptions);
}

// A command that was stopped reports the signal's own status when there is one; a status of zero
// means no signal, and the stop then counts as a plain failure.
int CliSession::exitStatus(CommandOutcome outcome) const {
    switch (outcome) {
        case CommandOutcome::Completed:
            return kExitDone;
        case CommandOutcome::Stopped:
        case CommandOutcome::Closing:
            if (const int status = signals_.exitStatus()) return status;
            return kExitFailed;
        case CommandOutcome::Failed:
            break;
    }
    return kExitFailed;
}

int usageError(const QString& message) {
    std::fprintf(stderr, "tavlo: %s\n", message.toUtf8().constData());
    return kExitUsage;
}

// Shared messages separate their lines with CR LF, as the windows need; the terminal gets LF
// alone. Returning the status lets a caller print and leave in one statement.
int commandFailed(const QString& message) {
    QString text = message;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    std::fprintf(stderr, "%s\n", text.toUtf8().constData());
    return kExitFailed;
}

// The order is part of the result: the message file's values go in before the numbers are checked,
// so a bad size from the file is refused like a typed one. `text` and `options` may already be
// changed when a status is returned, so use them only after an empty result.
std::optional<int> readGlyphOptionsAndText(const QCommandLineParser& parser, GlyphOptions* options,
                                           QString* text, std::FILE* noticeTo,
                                           const MessageFile* message) {
    *options = readGlyphOptions(parser);
    if (message) takeGlyphOptionsFrom(*message, parser, options);
    const QString badNumber =
        typographyUsageError(options->size, options->vOffset, options->hOffset);
    if (!badNumber.isEmpty()) return usageError(badNumber);
    QString error, notice;
    // messageText has no notice to give, so `notice` stays empty for a message file.
    const TextRead read = message ? messageText(parser, *message, text, &error)
                                  : readText(parser, text, &error, &notice);
    switch (read) {
        case TextRead::Read:
            if (!notice.isEmpty()) {
                // The notice, then the text it read, so that a wrong reading shows at once.
                notice.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
                // A copy is changed for display; `text` itself must keep its CR LF line breaks,
                // the form the text box holds.
                QString shown = *text;
                shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
                std::fprintf(noticeTo, "%s\n%s\n", notice.toUtf8().constData(),
                             shown.toUtf8().constData());
                // Flushed so that the notice comes out before later output on another stream, even
                // when this one is redirected and buffered.
                std::fflush(noticeTo);
            }
            break;
        case TextRead::UsageError:
            return usageError(error);
        case TextRead::Failed:
            return commandFailed(error);
    }
    if (!codePageAvailable()) {
        return commandFailed(gbkMissingMessage().joined());
    }
    // A font folder the user names must be there (it is read only with --glyphs files).
    const GlyphChoice* choice = glyphChoice(options->glyphs);
    // An unknown --glyphs name gives a null choice and passes here; chooseGlyphs refuses it later
    // with the list of names. With --glyphs system, a --font-dir that does not exist is ignored.
    if (choice && choice->readsFontFolder && !options->fontDir.isEmpty() &&
        !QFileInfo(options->fontDir).isDir()) {
        return commandFailed(QStringLiteral("找不到字体文件夹 %1\r\nThere is no font folder %1")
                                 .arg(QDir::toNativeSeparators(options->fontDir)));
    }
    return std::nullopt;
}

void addPortOption(QCommandLineParser& parser) {
    parser.addOption(QCommandLineOption(
        QStringLiteral("port"),
        QStringLiteral("COMn, a device path, or a sign on the network: tcp://HOST:PORT, "
                       "rfc2217://HOST:PORT, tls://HOST:PORT, rfc2217+tls://HOST:PORT "
                       "(default COM1). Given more than once, every sign is served at once."),
        QStringLiteral("P"), QStringLiteral("COM1")));
    // No default value is registered with the parser: the number in the help comes from
    // NetworkOptions, and readNetworkOptions leaves that field alone when the option is absent.
    parser.addOption(QCommandLineOption(
        QStringLiteral("timeout"),
        QStringLiteral("Network: give up connecting after MS milliseconds (default %1).")
            .arg(NetworkOptions::kDefaultConnectTimeoutMs),
        QStringLiteral("MS")));
    parser.addOption(QCommandLineOption(
        QStringLiteral("ca-file"),
        QStringLiteral("TLS: the server's certificate must chain to one in FILE (default: the "
                       "system's certificates)."),
        QStringLiteral("FILE")));
    parser.addOption(QCommandLineOption(
        QStringLiteral("cert"), QStringLiteral("TLS: present the client certificate in FILE."),
        QStringLiteral("FILE")));
    parser.addOption(QCommandLineOption(
        QStringLiteral("key"),
        QStringLiteral("TLS: the client certificate's key; a passphrase is asked for on the "
                       "terminal."),
        QStringLiteral("FILE")));
    addSignsOption(parser);
}

int portUsageError(const QString& why) {
    return usageError(
        QStringLiteral("--port takes COMn (n from 1), a device path or a network address: %1")
            .arg(onOneLine(why)));
}

// Prints its own usage error and returns false, so the caller should only leave with the usage
// status, not print again. Some fields may be set by then.
bool readNetworkOptions(const QCommandLineParser& parser, NetworkOptions* options) {
    if (parser.isSet(QStringLiteral("timeout"))) {
        bool ok = false;
        // Read as 64 bits, so that 3000000000 is still a number and fails the range test. The
        // upper limit of 600000 also keeps the later cast to int exact.
        const qint64 ms = parser.value(QStringLiteral("timeout")).trimmed().toLongLong(&ok);
        if (!ok || ms < 1 || ms > kLongestTimeoutMs) {
            usageError(
                QStringLiteral("--timeout takes milliseconds, 1..%1").arg(kLongestTimeoutMs));
            return false;
        }
        options->connectTimeoutMs = static_cast<int>(ms);
    }
    // Paths only: the files are read when the connection is made, and never copied.
    options->caFile = parser.value(QStringLiteral("ca-file"));
    options->certFile = parser.value(QStringLiteral("cert"));
    options->keyFile = parser.value(QStringLiteral("key"));
    // True when exactly one of the two is given; both empty, meaning no client certificate, is
    // accepted.
    if (options->certFile.isEmpty() != options->keyFile.isEmpty()) {
        usageError(QStringLiteral("--cert and --key go together"));
        return false;
    }
    // Only the function is stored here; nothing is asked at this point.
    options->askPassphrase = askPassphraseOnTerminal;
    return true;
}

// The caller must have added its own options first, since parsing happens here. An empty result
// means the command should run; help returns the success status so that the caller leaves at once.
std::optional<int> parseSubcommand(QCommandLineParser& parser, const QStringList& args) {
    addHelpOption(parser);
    // "-platform" is one unknown option, not eight unknown letters.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // The parser skips the first entry as a program name, so the subcommand's name, which comes
    // first in `args`, does not turn up among the positional arguments. Errors are looked at
    // before help, so an unknown option beside --help is still refused.
    if (!parser.parse(args)) return usageError(parser.errorText());
    if (parser.isSet(QStringLiteral("help"))) {
        // The usage line names the subcommand too, so it can be typed as it stands.
        const QString help = helpText(parser, QStringLiteral("tavlo ") + args.value(0));
        std::fputs(help.toUtf8().constData(), stdout);
        std::fflush(stdout);
        return kExitDone;
    }
    return std::nullopt;
}

}  // namespace tavlo::cli
