#include "cli_commands.h"
#include "cli_glyphs.h"
#include "cli_message.h"
#include "cli_preflight.h"
#include "cli_session.h"
#include "protocol/download_progress.h"
#include "protocol/download_walk.h"
#include "stderr_terminal.h"

#include <cstdio>

namespace tavlo::cli {

namespace {

// Progress as a bar on a terminal, one line per cell otherwise, while the download runs; how it
// ended is the session's message.
void showProgress(const DownloadProgress& progress, bool terminal) {
    if (progress.state != DownloadState::Running) return;
    const int position = progress.sent;
    const int count = progress.count;
    if (terminal) {
        constexpr int kWidth = 30;
        const int filled = count > 0 ? position * kWidth / count : kWidth;
        std::fprintf(
            stderr, "\r[%s%s] %d/%d", std::string(static_cast<size_t>(filled), '#').c_str(),
            std::string(static_cast<size_t>(kWidth - filled), ' ').c_str(), position, count);
        if (position >= count) std::fputc('\n', stderr);
    } else {
        QString caption = progressCaption(progress);
        caption.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
        std::fprintf(stderr, "%s (%d/%d)\n", caption.toUtf8().constData(), position, count);
    }
    std::fflush(stderr);
}

}  // namespace

int runSendCommand(const QStringList& args) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Download a text to the sign, one glyph cell per character (line breaks are "
                       "sent as CR LF)."));
    addPortOption(parser);
    addGlyphOptions(parser);
    addMessageOption(parser);
    parser.addOption(QCommandLineOption(
        QStringLiteral("allow-dark"),
        QStringLiteral(
            "Font files: send the characters of missing or empty files as dark cells.")));
    if (const auto done = parseSubcommand(parser, args)) return *done;
    std::optional<MessageFile> message;
    if (const auto refused = readMessageOption(parser, &message)) return *refused;
    PortChoice port;
    if (!readPortOption(parser, &port)) return kExitUsage;
    if (message) {
        if (const auto refused = takePortFrom(*message, parser, &port)) return *refused;
    }
    GlyphOptions options;
    QString text, error;
    if (const auto refused =
            readGlyphOptionsAndText(parser, &options, &text, stderr, message ? &*message : nullptr))
        return *refused;
    const std::unique_ptr<CliGlyphs> glyphs = chooseGlyphs(options, &error);
    if (!glyphs) return usageError(error);
    if (!glyphs->ready(text, parser.isSet(QStringLiteral("allow-dark")))) return kExitFailed;

    CliSession session(port);
    CopiedText copy([&text] { return text; });
    const bool terminal = stderrIsTerminal();
    DownloadHooks hooks;
    hooks.digitPairs = [&options] { return options.digitPairs; };
    session.session().progressChanged = [&session, terminal](const DownloadProgress& progress) {
        showProgress(progress, terminal);
        if (progress.state == DownloadState::Running)
            session.sink().setProgressLineOpen(terminal && progress.sent < progress.count);
    };
    const CommandOutcome outcome = session.session().download(copy, glyphs->source(), hooks);
    return session.exitStatus(outcome);
}

}  // namespace tavlo::cli
