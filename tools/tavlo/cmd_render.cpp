/*
 * Draws the cells a download of the text would store into a PNG file and prints how much of the
 * store they take. The options and the text are read first, then the glyphs are made ready, then
 * cellList walks the text and layoutMessage places the cells. saveMessagePng comes back through a
 * callback for the glyph of each cell it needs. A GlyphError or CommandError on the way ends in a
 * message in both languages and the failed status.
 */
#include "cli_commands.h"
#include "cli_glyphs.h"
#include "cli_message.h"
#include "cli_preflight.h"
#include "cli_session.h"
#include "cli_store_meter.h"
#include "glyph/glyph_error.h"
#include "picture/message_picture.h"
#include "protocol/download_walk.h"
#include "protocol/serial_error.h"

#include <cstdio>

namespace tavlo::cli {

namespace {

// A dot as a person can read it on a screen; --scale changes it.
constexpr int kDefaultDotPixels = 8;
constexpr int kMaxDotPixels = 32;
// The picture's line width is computed as the room for this many full cells.
constexpr int kCellsPerLine = 16;

// Returns the exit status, so that a caller can report and leave in one statement. Chinese goes
// first, English on the line below, both to stderr.
int failed(const QString& zh, const QString& en) {
    std::fprintf(stderr, "%s\n%s\n", zh.toUtf8().constData(), en.toUtf8().constData());
    return kExitFailed;
}

}  // namespace

int runRenderCommand(const QStringList& args) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Draw the cells a download of the text would store as a PNG picture, as "
                       "the windows' whole-message view draws them, and print how much of the "
                       "sign's store they take."));
    addGlyphOptions(parser);
    addMessageOption(parser);
    parser.addOption(QCommandLineOption(
        QStringLiteral("png"), QStringLiteral("The picture to write."), QStringLiteral("OUT")));
    // The default is given to the parser as text, so a missing --scale reads as "8" and passes
    // through the same check as a typed value.
    parser.addOption(QCommandLineOption(QStringLiteral("scale"),
                                        QStringLiteral("Pixels a dot, 1..%1 (default %2).")
                                            .arg(kMaxDotPixels)
                                            .arg(kDefaultDotPixels),
                                        QStringLiteral("N"), QString::number(kDefaultDotPixels)));
    if (const auto done = parseSubcommand(parser, args)) return *done;
    std::optional<MessageFile> message;
    if (const auto refused = readMessageOption(parser, &message)) return *refused;
    // There is no default file name. The check stands before the glyph options and the text are
    // read, so a missing --png is reported ahead of their faults.
    if (!parser.isSet(QStringLiteral("png")))
        return usageError(QStringLiteral("render needs --png OUT"));
    GlyphOptions options;
    bool scaleOk = false;
    // toInt clears scaleOk for what is not a whole number: "2.5" fails there, while 0 and 33
    // convert and fail the range check.
    const int scale = parser.value(QStringLiteral("scale")).toInt(&scaleOk);
    if (!scaleOk || scale < 1 || scale > kMaxDotPixels)
        return usageError(QStringLiteral("--scale takes a whole number from 1 to %1, not \"%2\"")
                              .arg(kMaxDotPixels)
                              .arg(parser.value(QStringLiteral("scale"))));
    // The message file is optional; without one the reader below gets a null pointer and has the
    // parser alone to go by.
    QString text, error;
    if (const auto refused =
            readGlyphOptionsAndText(parser, &options, &text, stdout, message ? &*message : nullptr))
        return *refused;
    const std::unique_ptr<CliGlyphs> glyphs = chooseGlyphs(options, &error);
    if (!glyphs) return usageError(error);
    // A picture may show dark cells; it names the files that make them so.
    if (!glyphs->ready(text, true)) return kExitFailed;

    // The cells of the download's own walk, drawn as the whole-message view draws them.
    const QString out = parser.value(QStringLiteral("png"));
    try {
        GlyphSource& source = glyphs->source();
        source.checkReady();
        // start() has to run before cellList, because the count it returns is how far the text is
        // walked.
        CopiedText copy([&text] { return text; });
        const int count = copy.start();
        const CellList cells = cellList(copy, count, source, options.digitPairs);
        // The figures say where a text too long for the store stops; otherwise they come with
        // the picture, once it is written.
        if (!cells.fits()) {
            // The throw leaves before saveMessagePng is reached, so a text that is too long writes
            // no picture.
            printStoreMeter(cells);
            throw textTooLongError(count, cells.fitting);
        }
        // The scale and the sign's geometry must be set before the layout call, since the line
        // width is worked out from this same object.
        MessageGeometry geometry;
        geometry.scale = scale;
        geometry.sign = cells.geometry;
        const MessageLayout layout =
            layoutMessage(cells.cells, geometry, geometry.lineWidthForFullCells(kCellsPerLine));
        // The index counts in cells.cells, the list the layout was made from, so both must stay
        // unchanged until the picture is saved. The flag beside the glyph tells the picture which
        // cells hold a pair of digits.
        const std::optional<SystemErrorText> why = saveMessagePng(out, layout, [&](int i) {
            const TextCell& cell = cells.cells[static_cast<std::size_t>(i)];
            return PictureCell{cellGlyph(cell, copy, source), cell.kind == CellKind::DigitPair};
        });
        if (why) {
            return failed(QStringLiteral("无法写入 %1：%2").arg(out, why->chinese),
                          QStringLiteral("cannot write %1: %2").arg(out, why->english));
        }
        printStoreMeter(cells);
    } catch (const GlyphError& e) {
        return failed(e.chinese(), e.english());
    } catch (const CommandError& e) {
        return failed(e.chinese(), e.english());
    }
    return kExitDone;
}

}  // namespace tavlo::cli
