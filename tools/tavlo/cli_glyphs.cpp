#include "cli_glyphs.h"

#include "code_page.h"
#include "font_file_glyph_source.h"
#include "system_rasteriser.h"
#include "typography.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <QStringDecoder>
#include <cstdio>

namespace tavlo::cli {

namespace {

// Glyphs drawn with the installed fonts, as Tavlo204 draws them.
class SystemCliGlyphs final : public CliGlyphs {
  public:
    explicit SystemCliGlyphs(const GlyphOptions& o) {
        controls_.name = o.font;
        controls_.size = o.size;
        controls_.vOffset = o.vOffset;
        controls_.hOffset = o.hOffset;
    }
    GlyphSource& source() override { return source_; }

  private:
    FixedTypography controls_;
    SystemRasteriser rasteriser_{controls_};
    SystemGlyphSource source_{rasteriser_};
};

// Glyphs read from the bitmap font files, as Tavlo203 reads them.
class FontFileCliGlyphs final : public CliGlyphs {
  public:
    FontFileCliGlyphs(const QString& folder, int style)
        : source_(folder, [style] { return style; }) {}
    GlyphSource& source() override { return source_; }

  private:
    FontFileGlyphSource source_;
};

QCommandLineOption valueOption(const char* name, const char* help, const char* valueName,
                               const QString& fallback) {
    return QCommandLineOption(QString::fromLatin1(name), QString::fromUtf8(help),
                              QString::fromUtf8(valueName), fallback);
}

}  // namespace

void addGlyphOptions(QCommandLineParser& parser) {
    parser.addOption(
        valueOption("glyphs", "Where glyphs come from: system (installed fonts, default) or files.",
                    "system|files", QStringLiteral("system")));
    parser.addOption(valueOption("font", "Font name for system glyphs (default 黑体).", "NAME",
                                 QStringLiteral("黑体")));
    parser.addOption(
        valueOption("size", "Font size in points (default 12).", "N", QStringLiteral("12")));
    parser.addOption(valueOption("voffset", "Move glyphs down by V dots, -16..16 (default 0).", "V",
                                 QStringLiteral("0")));
    parser.addOption(valueOption("hoffset", "Move glyphs right by H dots, -16..16 (default 0).",
                                 "H", QStringLiteral("0")));
    parser.addOption(valueOption("style", "Font-file style: 宋体, 黑体 or 繁体 (default 黑体).",
                                 "STYLE", QStringLiteral("黑体")));
    parser.addOption(valueOption(
        "font-dir", "Folder of the font files (default: beside the program).", "DIR", QString()));
    parser.addOption(QCommandLineOption(QStringLiteral("digit-pairs"),
                                        QStringLiteral("Send ASCII digits two to a cell.")));
    parser.addOption(valueOption(
        "file", "Read the text from this file instead of the command line.", "F", QString()));
    parser.addPositionalArgument(QStringLiteral("TEXT"),
                                 QStringLiteral("The text (or use --file)."));
}

GlyphOptions readGlyphOptions(const QCommandLineParser& parser) {
    GlyphOptions o;
    o.glyphs = parser.value(QStringLiteral("glyphs"));
    o.font = parser.value(QStringLiteral("font"));
    o.size = parser.value(QStringLiteral("size"));
    o.vOffset = parser.value(QStringLiteral("voffset"));
    o.hOffset = parser.value(QStringLiteral("hoffset"));
    o.style = parser.value(QStringLiteral("style"));
    o.fontDir = parser.value(QStringLiteral("font-dir"));
    o.digitPairs = parser.isSet(QStringLiteral("digit-pairs"));
    return o;
}

QString fontFolderOf(const GlyphOptions& options) {
    return options.fontDir.isEmpty() ? QCoreApplication::applicationDirPath() : options.fontDir;
}

std::unique_ptr<CliGlyphs> chooseGlyphs(const GlyphOptions& options, QString* error) {
    if (!codePageAvailable()) {
        *error = QStringLiteral("this system cannot convert text to GBK (code page 936)");
        return nullptr;
    }
    if (options.glyphs == QLatin1String("system"))
        return std::make_unique<SystemCliGlyphs>(options);
    if (options.glyphs == QLatin1String("files")) {
        const int style = fontFileStyleIndex(options.style);
        if (style < 0) {
            *error = QStringLiteral("--style takes %1, not \"%2\"")
                         .arg(kFontFileStyles.join(QStringLiteral(", ")), options.style);
            return nullptr;
        }
        const QString folder = fontFolderOf(options);
        // A folder the user names must be there; the files the text needs are checked by the
        // command (cli_preflight.h).
        if (!options.fontDir.isEmpty() && !QFileInfo(folder).isDir()) {
            *error = QStringLiteral("--font-dir: no such folder \"%1\"").arg(folder);
            return nullptr;
        }
        return std::make_unique<FontFileCliGlyphs>(folder, style);
    }
    *error = QStringLiteral("--glyphs takes system or files, not \"%1\"").arg(options.glyphs);
    return nullptr;
}

bool readText(const QCommandLineParser& parser, QString* text, QString* error) {
    const QStringList positional = parser.positionalArguments();
    const bool fromFile = parser.isSet(QStringLiteral("file"));
    if (fromFile == !positional.isEmpty() || positional.size() > 1) {
        *error = QStringLiteral("give the text either as one argument or with --file");
        return false;
    }
    if (fromFile) {
        QFile file(parser.value(QStringLiteral("file")));
        if (!file.open(QIODevice::ReadOnly)) {
            *error = QStringLiteral("cannot read %1: %2").arg(file.fileName(), file.errorString());
            return false;
        }
        const QByteArray bytes = file.readAll();
        QStringDecoder utf8(QStringConverter::Utf8);
        *text = utf8.decode(bytes);
        if (utf8.hasError()) *text = fromCodePage(bytes);
        if (text->startsWith(QChar(0xFEFF))) text->remove(0, 1);
    } else {
        *text = positional.front();
    }
    text->replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text->replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return true;
}

}  // namespace tavlo::cli
