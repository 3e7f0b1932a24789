// tavlo-mkfont: writes the four bitmap font files of the font-file edition (asc16, HZK16.GBK,
// HZK16s, FS16) from fonts Debian ships, or from fonts of the user's choice.
#include "even_stroke_font.h"
#include "font_file_writer.h"
#include "hex_font.h"
#include "rendered_font.h"
#include "tavlo_version.h"
#include "tools/common/headless_drawing.h"
#include "tools/common/program_args.h"
#include "traditional_forms.h"

#include <QCommandLineParser>
#include <QDir>
#include <QGuiApplication>

#include <cstdio>
#include <memory>
#include <stdexcept>

using namespace tavlo::mkfont;

namespace {

const QString kUnifontHex = QStringLiteral("/usr/share/unifont/unifont.hex");
// The outlines of Zen Hei, the first face of its file: the embedded 16-dot bitmaps of its "Sharp"
// face are WenQuanYi's bitmap Song glyphs, the very ones Unifont carries, which would make 黑体
// a copy of 宋体. Taken by file: the names fontconfig gives the family depend on the locale.
const QString kZenHeiFile = QStringLiteral("/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc");

// The characters of the GB2312 area (lead and trail bytes 0xA1..0xFE), which FS16 holds.
QList<char32_t> blockACharacters() {
    QList<char32_t> characters;
    for (int lead = 0xA1; lead <= 0xFE; ++lead) {
        for (int trail = 0xA1; trail <= 0xFE; ++trail) {
            QByteArray code;
            code.append(static_cast<char>(lead)).append(static_cast<char>(trail));
            if (const auto ch = characterOfCode(code)) characters << *ch;
        }
    }
    return characters;
}

void fail(const QString& why) {
    std::fprintf(stderr, "tavlo-mkfont: %s\n", qPrintable(why));
}

}  // namespace

int main(int argc, char** argv) {
    // Runs at build time and on machines without a display: draw off screen unless told otherwise.
    tavlo::prepareHeadlessDrawing();
    tavlo::ProgramArgs args(argc, argv);
    QGuiApplication app(args.qtArgc(), args.qtArgv());
    QCoreApplication::setApplicationName(QStringLiteral("tavlo-mkfont"));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(tavlo::kVersion));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Writes the bitmap font files asc16, HZK16.GBK, HZK16s and FS16.\n"
        "By default asc16, HZK16.GBK (宋体) and FS16 (繁体, the common traditional forms by\n"
        "OpenCC) are drawn from GNU Unifont and HZK16s (黑体) from WenQuanYi Zen Hei with even\n"
        "strokes. A font given by FONT is a family name or a\n"
        "TTF/OTF/TTC file, drawn at 16 pixels without antialiasing."));
    tavlo::addHelpOption(parser);
    tavlo::addVersionOption(parser);
    const QCommandLineOption outputDir(
        {QStringLiteral("o"), QStringLiteral("output-dir")},
        QStringLiteral("Folder to write the files into (default: current folder)."),
        QStringLiteral("DIR"), QStringLiteral("."));
    const QCommandLineOption font(QStringLiteral("font"),
                                  QStringLiteral("Draw all four files in FONT."),
                                  QStringLiteral("FONT"));
    const QCommandLineOption asciiFont(QStringLiteral("ascii-font"),
                                       QStringLiteral("Draw asc16 in FONT."),
                                       QStringLiteral("FONT"));
    const QCommandLineOption songFont(QStringLiteral("song-font"),
                                      QStringLiteral("Draw HZK16.GBK in FONT."),
                                      QStringLiteral("FONT"));
    const QCommandLineOption heiFont(
        QStringLiteral("hei-font"), QStringLiteral("Draw HZK16s in FONT."), QStringLiteral("FONT"));
    const QCommandLineOption traditionalFont(QStringLiteral("traditional-font"),
                                             QStringLiteral("Draw FS16 in FONT."),
                                             QStringLiteral("FONT"));
    const QCommandLineOption unifont(
        QStringLiteral("unifont"),
        QStringLiteral("GNU Unifont .hex file (default: %1).").arg(kUnifontHex),
        QStringLiteral("FILE"), kUnifontHex);
    const QCommandLineOption zenhei(
        QStringLiteral("zenhei"),
        QStringLiteral("WenQuanYi Zen Hei's font file, the outlines of the default HZK16s "
                       "(default: %1).")
            .arg(kZenHeiFile),
        QStringLiteral("FILE"), kZenHeiFile);
    const QCommandLineOption opencc(
        QStringLiteral("opencc-config"),
        QStringLiteral("OpenCC simplified-to-traditional configuration (default: %1).")
            .arg(kSimplifiedToTraditional),
        QStringLiteral("FILE"), kSimplifiedToTraditional);
    parser.addOptions(
        {outputDir, font, asciiFont, songFont, heiFont, traditionalFont, unifont, zenhei, opencc});
    if (!parser.parse(QStringList{QStringLiteral("tavlo-mkfont")} + args.user())) {
        fail(parser.errorText());
        return 2;
    }
    if (parser.isSet(QStringLiteral("help"))) {
        std::fputs(qPrintable(tavlo::helpText(parser, QStringLiteral("tavlo-mkfont"))), stdout);
        return 0;
    }
    if (parser.isSet(QStringLiteral("version"))) {
        std::printf("tavlo-mkfont %s\n", tavlo::kVersion);
        return 0;
    }
    if (!parser.positionalArguments().isEmpty()) {
        fail(QStringLiteral("unexpected argument %1").arg(parser.positionalArguments().first()));
        return 2;
    }

    try {
        // Each design is loaded once, and only when a file is drawn in it.
        std::unique_ptr<HexFont> hex;
        std::vector<std::unique_ptr<RenderedFont>> rendered;
        auto design = [&](const QCommandLineOption& own,
                          const QString& fallbackFamily) -> const GlyphDesign& {
            QString chosen = parser.isSet(own) ? parser.value(own) : parser.value(font);
            if (chosen.isEmpty()) chosen = fallbackFamily;
            if (chosen.isEmpty()) {
                if (!hex) hex = std::make_unique<HexFont>(parser.value(unifont));
                return *hex;
            }
            rendered.push_back(std::make_unique<RenderedFont>(chosen));
            return *rendered.back();
        };
        const GlyphDesign& ascii = design(asciiFont, {});
        const GlyphDesign& song = design(songFont, {});
        // The default 黑体 is Zen Hei's outlines drawn with even strokes; a font the user names
        // is drawn as it stands.
        std::unique_ptr<EvenStrokeFont> evenHei;
        if (!parser.isSet(heiFont) && !parser.isSet(font))
            evenHei = std::make_unique<EvenStrokeFont>(parser.value(zenhei));
        const GlyphDesign& hei = evenHei ? *evenHei : design(heiFont, parser.value(zenhei));
        const GlyphDesign& traditional = design(traditionalFont, {});
        const auto forms = traditionalFormsOf(blockACharacters(), parser.value(opencc));
        writeFontFiles(parser.value(outputDir),
                       buildFontFiles({ascii, song, hei, traditional, forms}));
    } catch (const std::exception& e) {
        fail(QString::fromUtf8(e.what()));
        return 1;
    }
    return 0;
}
