#include "cli_commands.h"
#include "cli_glyphs.h"
#include "cli_message.h"
#include "cli_preflight.h"
#include "cli_session.h"
#include "cli_store_meter.h"
#include "glyph/glyph_error.h"
#include "protocol/download_walk.h"

#include <cstdio>

namespace tavlo::cli {

int runCheckCommand(const QStringList& args) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "List the characters of a text that will not reach the sign as typed: "
        "one line each (position, character or code point, reason), a note when the text ends "
        "with a line break, then how much of the sign's store the text takes; exit 1 when a "
        "character is flagged or the text does not fit."));
    addGlyphOptions(parser);
    addMessageOption(parser);
    if (const auto done = parseSubcommand(parser, args)) return *done;
    std::optional<MessageFile> message;
    if (const auto refused = readMessageOption(parser, &message)) return *refused;
    GlyphOptions options;
    QString text, error;
    if (const auto refused =
            readGlyphOptionsAndText(parser, &options, &text, stdout, message ? &*message : nullptr))
        return *refused;
    const std::unique_ptr<CliGlyphs> glyphs = chooseGlyphs(options, &error);
    if (!glyphs) return usageError(error);
    QList<FlaggedCharacter> flags;
    try {
        flags = glyphs->source().check(text);
    } catch (const GlyphError& e) {
        std::fprintf(stderr, "%s\n%s\n", e.chinese().toUtf8().constData(),
                     e.english().toUtf8().constData());
        return kExitFailed;
    }
    for (const FlaggedCharacter& f : flags) {
        std::printf("%d\t%s\t%s / %s\n", f.position, readableCharacter(f).toUtf8().constData(),
                    chineseReason(f).toUtf8().constData(), englishReason(f).toUtf8().constData());
    }
    // A text that ends with a line break is named but does not fail the check: every file vim,
    // gedit or nano writes ends with a LF, whose blank cell is harmless and sent as written, so
    // failing would make a script's `tavlo check --file` fail on nearly every file from a Linux
    // editor. The exit status stays for characters that will not show as typed and for a text
    // that does not fit.
    const NoteText note = closingBreaksNote(preflightNotes(text).closingBreaks);
    if (!note.chinese.isEmpty())
        std::printf("%s\n%s\n", note.chinese.toUtf8().constData(),
                    note.english.toUtf8().constData());
    // How much of the store the text takes, as the windows' meter and render say it.
    CopiedText copy([&text] { return text; });
    const int count = copy.start();
    const CellList cells = cellList(copy, count, glyphs->source(), options.digitPairs);
    printStoreMeter(cells);
    return flags.isEmpty() && cells.fits() ? kExitDone : kExitFailed;
}

}  // namespace tavlo::cli
