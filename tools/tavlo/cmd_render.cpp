#include "cli_commands.h"
#include "cli_glyphs.h"
#include "cli_preflight.h"
#include "cli_session.h"
#include "download_walk.h"
#include "frame_parser.h"
#include "glyph_error.h"
#include "serial_error.h"
#include "sign_model.h"

#include <cstdio>

namespace tavlo::cli {

namespace {

constexpr int kDotPixels = 8;  // a dot as a person can read it on a screen
constexpr int kCellsPerLine = 16;

int failed(const QString& zh, const QString& en) {
    std::fprintf(stderr, "%s\n%s\n", zh.toUtf8().constData(), en.toUtf8().constData());
    return kExitFailed;
}

}  // namespace

int runRenderCommand(const QStringList& args) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Draw the cells a download of the text would send as a PNG picture, lit "
                       "dots red on dark."));
    addGlyphOptions(parser);
    parser.addOption(QCommandLineOption(
        QStringLiteral("png"), QStringLiteral("The picture to write."), QStringLiteral("OUT")));
    if (!parseSubcommand(parser, args)) return kExitUsage;
    if (!parser.isSet(QStringLiteral("png")))
        return usageError(QStringLiteral("render needs --png OUT"));
    QString text, error;
    if (!readText(parser, &text, &error)) return usageError(error);
    const GlyphOptions options = readGlyphOptions(parser);
    const std::unique_ptr<CliGlyphs> glyphs = chooseGlyphs(options, &error);
    if (!glyphs) return usageError(error);
    // A picture may show dark cells; it names the files that make them so.
    if (!fontFilesReady(options, text, true)) return kExitFailed;

    // The same walk as the download, its frames applied to a sign model instead of a line.
    SignModel sign;
    FrameParser frames;
    try {
        glyphs->source().checkReady();
        CopiedText copy([&text] { return text; });
        const int count = copy.start();
        const int fitting = charactersThatFit(copy, count, glyphs->source(), options.digitPairs);
        if (fitting < count) {
            return failed(
                QStringLiteral("文本有 %1 个字符，标牌只能存下前 %2 个字符")
                    .arg(count)
                    .arg(fitting),
                QStringLiteral(
                    "the text has %1 characters and the sign's store holds only the first %2")
                    .arg(count)
                    .arg(fitting));
        }
        walkDownload(
            copy, count, glyphs->source(), [&options] { return options.digitPairs; },
            [&](const CommandPacket& frame, int) {
                for (const ParseEvent& e : frames.feed(frame)) sign.apply(e.frame);
            });
    } catch (const GlyphError& e) {
        return failed(e.chinese(), e.english());
    } catch (const CommandError& e) {
        return failed(e.chinese(), e.english());
    }
    const QString out = parser.value(QStringLiteral("png"));
    if (!sign.drawStore(kDotPixels, kCellsPerLine).save(out, "PNG")) {
        return failed(QStringLiteral("无法写入 %1").arg(out),
                      QStringLiteral("cannot write %1").arg(out));
    }
    return kExitDone;
}

}  // namespace tavlo::cli
