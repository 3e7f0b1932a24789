#include "cli_commands.h"
#include "cli_glyphs.h"
#include "cli_preflight.h"
#include "cli_session.h"
#include "glyph_error.h"

#include <cstdio>

namespace tavlo::cli {

int runCheckCommand(const QStringList& args) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("List the characters of a text that will not reach the sign as typed: "
                       "one line each (position, character, reason); exit 1 when there is any."));
    addGlyphOptions(parser);
    if (!parseSubcommand(parser, args)) return kExitUsage;
    QString text, error;
    if (!readText(parser, &text, &error)) return usageError(error);
    const GlyphOptions options = readGlyphOptions(parser);
    if (!chooseGlyphs(options, &error)) return usageError(error);
    QList<FlaggedCharacter> flags;
    try {
        flags = preflightOf(options, text);
    } catch (const GlyphError& e) {
        std::fprintf(stderr, "%s\n%s\n", e.chinese().toUtf8().constData(),
                     e.english().toUtf8().constData());
        return kExitFailed;
    }
    for (const FlaggedCharacter& f : flags) {
        std::printf("%d\t%s\t%s / %s\n", f.position, f.character.toUtf8().constData(),
                    chineseReason(f).toUtf8().constData(), englishReason(f).toUtf8().constData());
    }
    return flags.isEmpty() ? kExitDone : kExitFailed;
}

}  // namespace tavlo::cli
