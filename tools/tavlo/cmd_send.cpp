/*
 * Downloads a text to one sign or to several at once. The message file, the signs, the glyph
 * options and the text are all read and checked before the first session is used. runOnEverySign
 * then calls the lambda for each sign, and each call has its own copy of the text and its own
 * hooks. A single sign draws straight from the glyph source, while several share cells recorded
 * beforehand.
 */
#include "cli_commands.h"
#include "cli_glyphs.h"
#include "cli_message.h"
#include "cli_preflight.h"
#include "cli_session.h"
#include "cli_signs.h"
#include "common/user_messages.h"
#include "protocol/download_progress.h"
#include "protocol/download_walk.h"
#include "recorded_glyphs.h"
#include "stderr_terminal.h"

#include <cstdio>

namespace tavlo::cli {

namespace {

// Progress as a bar on a terminal, one line per cell otherwise, while the download runs; how it
// ended is the session's message.
void showProgress(const DownloadProgress& progress, bool terminal) {
    // In other states nothing is drawn, so the bar and the session's closing message do not mix.
    if (progress.state != DownloadState::Running) return;
    const int position = progress.sent;
    const int count = progress.count;
    if (terminal) {
        constexpr int kWidth = 30;
        // Whole-number scaling: 5 of 20 cells gives 5 * 30 / 20 = 7 marks. A count of zero draws a
        // full bar and so avoids the division. The position must not pass the count, because the
        // rest of the width becomes an unsigned length.
        const int filled = count > 0 ? position * kWidth / count : kWidth;
        // The carriage return makes each call draw over the last one; the line is ended only when
        // the last cell is reached.
        std::fprintf(
            stderr, "\r[%s%s] %d/%d", std::string(static_cast<size_t>(filled), '#').c_str(),
            std::string(static_cast<size_t>(kWidth - filled), ' ').c_str(), position, count);
        if (position >= count) std::fputc('\n', stderr);
    } else {
        // The caption is folded so that each report takes exactly one line in a log.
        const QString caption = onOneLine(progressCaption(progress));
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
    std::vector<SignTarget> signs;
    if (const auto refused = readSignTargets(parser, message ? &*message : nullptr, &signs))
        return *refused;
    GlyphOptions options;
    QString text, error;
    if (const auto refused =
            readGlyphOptionsAndText(parser, &options, &text, stderr, message ? &*message : nullptr))
        return *refused;
    const std::unique_ptr<CliGlyphs> glyphs = chooseGlyphs(options, &error);
    if (!glyphs) return usageError(error);
    // Covers the whole text before any session is used, so characters that cannot be drawn stop
    // the command rather than a download half done.
    if (!glyphs->ready(text, parser.isSet(QStringLiteral("allow-dark")))) return kExitFailed;

    // Several signs at once draw from one recording of the cells (see recorded_glyphs.h).
    GlyphSource* source = &glyphs->source();
    // Declared outside the branch because source may point into it until all downloads have ended.
    std::unique_ptr<RecordedGlyphs> recorded;
    if (signs.size() > 1) {
        // This copy serves only the recording; its count tells how many characters to record.
        CopiedText walked([&text] { return text; });
        const int count = walked.start();
        recorded = std::make_unique<RecordedGlyphs>(*source, walked, count, options.digitPairs);
        source = recorded.get();
    }
    const bool terminal = stderrIsTerminal();
    return runOnEverySign(signs, [&](SignSession& session, const SignProgress& progress) {
        // Runs once for each sign. The text and the options are shared by reference and only read
        // here.
        CopiedText copy([&text] { return text; });
        DownloadHooks hooks;
        hooks.digitPairs = [&options] { return options.digitPairs; };
        hooks.progress = progress.report;
        // Without this sink no progress display is attached to the session.
        if (TerminalSink* alone = progress.alone) {
            session.progressChanged = [alone, terminal](const DownloadProgress& state) {
                showProgress(state, terminal);
                // The line counts as open while the bar has no line end: at 3 of 10 it is open, at
                // 10 of 10 showProgress has closed it. Off a terminal each report ends its own
                // line, so it is never open.
                if (state.state == DownloadState::Running)
                    alone->setProgressLineOpen(terminal && state.sent < state.count);
            };
        }
        return session.download(copy, *source, hooks);
    });
}

}  // namespace tavlo::cli
