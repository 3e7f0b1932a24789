/*
 * Defines the options that say what text to send and how its glyphs are drawn, and turns them into
 * a text and a glyph source. Options are first copied out as plain text, so that a message file
 * can replace values before anything is checked. A table maps each --glyphs name to a factory, and
 * the help, the lookup and the error message all draw on it. Text from the command line and text
 * from a file both end in the text box's form, so later code need not know where it came from.
 * Failures are handed back as text for the caller to print.
 */
#include "cli_glyphs.h"

#include "cli_preflight.h"
#include "common/user_messages.h"
#include "glyph/code_page.h"
#include "glyph/font_file_glyph_source.h"
#include "glyph/system_rasteriser.h"
#include "glyph/typography.h"
#include "text/text_box.h"
#include "text/text_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace tavlo::cli {

namespace {

// Glyphs drawn with the installed fonts, as Tavlo204 draws them.
class SystemCliGlyphs final : public CliGlyphs {
  public:
    // Copies the size and offsets as typed; nothing is converted here. readGlyphOptionsAndText has
    // typographyUsageError check them, so a caller that skips that step must check them itself.
    explicit SystemCliGlyphs(const GlyphOptions& o) {
        controls_.name = o.font;
        controls_.size = o.size;
        controls_.vOffset = o.vOffset;
        controls_.hOffset = o.hOffset;
    }
    GlyphSource& source() override { return source_; }
    static std::unique_ptr<CliGlyphs> make(const GlyphOptions& options, QString*) {
        return std::make_unique<SystemCliGlyphs>(options);
    }

  private:
    // Must stay above source_: members are constructed in the order they are declared, and
    // source_'s initializer uses controls_.
    FixedTypography controls_;
    SystemGlyphSource source_{controls_};
};

// Glyphs read from the bitmap font files, as Tavlo203 reads them.
class FontFileCliGlyphs final : public CliGlyphs {
  public:
    // The lambda captures the style parameter by value, so the source's style does not depend on
    // this object's address or on style_, which is kept for ready().
    FontFileCliGlyphs(const QString& folder, int style)
        : style_(style), source_(folder, [style] { return style; }) {}
    GlyphSource& source() override { return source_; }
    // Checks the same folder and style that source_ was built with, so the answer holds for the
    // glyphs that will be drawn.
    bool ready(const QString& text, bool allowDark) override {
        return fontFilesReady(source_.folder(), style_, text, allowDark);
    }
    static std::unique_ptr<CliGlyphs> make(const GlyphOptions& options, QString* error) {
        // fontFileStyleIndex gives a negative number for a name it does not know. That must be
        // caught here, before the index reaches the glyph source.
        const int style = fontFileStyleIndex(options.style);
        if (style < 0) {
            *error = QStringLiteral("--style takes %1, not \"%2\"")
                         .arg(kFontFileStyles.join(QStringLiteral(", ")), options.style);
            return nullptr;
        }
        // The folder itself is checked with the options (cli_session.cpp), the files the text
        // needs by the command (ready).
        return std::make_unique<FontFileCliGlyphs>(fontFolderOf(options), style);
    }

  private:
    int style_;
    FontFileGlyphSource source_;
};

// The middle value is readsFontFolder: where it is true, readGlyphOptionsAndText checks a folder
// given with --font-dir. The order here is also the order of the names in the help and in error
// messages.
const GlyphChoice kGlyphChoices[] = {
    {QLatin1StringView("system"), false, &SystemCliGlyphs::make},
    {QLatin1StringView("files"), true, &FontFileCliGlyphs::make},
};

// The help is decoded as UTF-8 because some of it contains Chinese style and font names; the
// option names are plain ASCII.
QCommandLineOption valueOption(const char* name, const char* help, const QString& valueName,
                               const QString& fallback) {
    return QCommandLineOption(QString::fromLatin1(name), QString::fromUtf8(help), valueName,
                              fallback);
}
QCommandLineOption valueOption(const char* name, const char* help, const char* valueName,
                               const QString& fallback) {
    return valueOption(name, help, QString::fromUtf8(valueName), fallback);
}

}  // namespace

// The defaults registered here are what parser.value() returns for an option that was not given.
// Code that must tell a default from a typed value, such as takeGlyphOptionsFrom, has to ask
// isSet() instead.
void addGlyphOptions(QCommandLineParser& parser) {
    parser.addOption(
        valueOption("glyphs", "Where glyphs come from: system (installed fonts, default) or files.",
                    glyphChoiceNames(QStringLiteral("|")), QStringLiteral("system")));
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
    // The empty default stands for the program's own folder, which fontFolderOf fills in. It also
    // lets readGlyphOptionsAndText tell a folder the user named, which it checks, from the default
    // one.
    parser.addOption(valueOption(
        "font-dir", "Folder of the font files (default: beside the program).", "DIR", QString()));
    parser.addOption(QCommandLineOption(QStringLiteral("digit-pairs"),
                                        QStringLiteral("Send ASCII digits two to a cell.")));
    parser.addOption(valueOption(
        "file", "Read the text from this file instead of the command line.", "F", QString()));
    parser.addOption(valueOption("encoding",
                                 "How --file is read: auto (default: by its byte-order mark, "
                                 "else the reading that is most plausibly a sign text, said on "
                                 "the output when it is not GBK), gbk, gb18030, big5, utf-8 or "
                                 "utf-16.",
                                 "E", QStringLiteral("auto")));
    parser.addPositionalArgument(QStringLiteral("TEXT"),
                                 QStringLiteral("The text (or use --file)."));
}

// Takes the values over unchecked. The numbers are judged by typographyUsageError, the --glyphs
// name by chooseGlyphs and the style by the font-file factory.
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

// The match is exact and case-sensitive, so "System" finds nothing. The pointer leads into the
// static table: the caller must not delete it, and it stays valid while the program runs.
const GlyphChoice* glyphChoice(const QString& name) {
    for (const GlyphChoice& choice : kGlyphChoices)
        if (name == choice.name) return &choice;
    return nullptr;
}

QString glyphChoiceNames(const QString& separator) {
    QStringList names;
    for (const GlyphChoice& choice : kGlyphChoices) names << QString(choice.name);
    return names.join(separator);
}

// Without the code page no source is made, whichever one was asked for. A factory that fails has
// already set `error`, so its null is passed on as it is.
std::unique_ptr<CliGlyphs> chooseGlyphs(const GlyphOptions& options, QString* error) {
    if (!codePageAvailable()) {
        *error = gbkMissingMessage().joined();
        return nullptr;
    }
    if (const GlyphChoice* choice = glyphChoice(options.glyphs))
        return choice->make(options, error);
    *error = QStringLiteral("--glyphs takes %1, not \"%2\"")
                 .arg(glyphChoiceNames(QStringLiteral(" or ")), options.glyphs);
    return nullptr;
}

// Writes `notice` only for a file; for typed text it is left as the caller passed it, so it should
// come in empty.
TextRead readText(const QCommandLineParser& parser, QString* text, QString* error,
                  QString* notice) {
    const QStringList positional = parser.positionalArguments();
    const bool fromFile = parser.isSet(QStringLiteral("file"));
    // The equality catches both wrong cases at once: a file and an argument (true == true), or
    // neither (false == false). The size test catches text typed without quotes, where hello world
    // arrives as two arguments.
    if (fromFile == !positional.isEmpty() || positional.size() > 1) {
        *error = QStringLiteral("give the text either as one argument or with --file");
        return TextRead::UsageError;
    }
    // Checked for typed text too, so a misspelt --encoding is refused even when no file is read.
    const std::optional<TextEncoding> encoding =
        textEncodingNamed(parser.value(QStringLiteral("encoding")));
    if (!encoding) {
        *error = QStringLiteral("--encoding takes %1, not \"%2\"")
                     .arg(textEncodingNames(), parser.value(QStringLiteral("encoding")));
        return TextRead::UsageError;
    }
    if (fromFile) {
        // Read as the windows' open reads it, then held as their text box holds it: the same
        // cells as the window sends after opening the file.
        const QString path = parser.value(QStringLiteral("file"));
        const TextFileResult r = readTextFile(path, *encoding);
        if (!r.ok) {
            *error = readFailureMessage(path, r);
            return TextRead::Failed;
        }
        *text = asTheTextBoxHoldsIt(r.text);
        // A reading the user chose with --encoding needs no word; the rule's own choice does.
        if (*encoding == TextEncoding::Auto) *notice = readingNotice(path, r);
        // Appended rather than assigned, so it follows the reading notice. The lines are joined
        // with CR LF, which readGlyphOptionsAndText turns into LF before printing.
        if (r.closeRival) {
            *notice += QStringLiteral(
                           "\r\n可用 --encoding %1 改按 %2 读取。\r\n"
                           "--encoding %1 reads it as %2.")
                           .arg(textEncodingName(r.closeRival->encoding).toLower(),
                                fileEncodingName(*r.closeRival, false));
        }
    } else {
        // A line break typed on the command line is a LF: it stands for the text box's CR LF.
        QString typed = positional.front();
        // CR LF is first folded to LF so that the next step cannot double the CR: "a\r\nb" becomes
        // "a\nb" and then "a\r\nb" again, where the second replacement alone would give
        // "a\r\r\nb".
        typed.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        typed.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
        *text = asTheTextBoxHoldsIt(typed);
    }
    return TextRead::Read;
}

}  // namespace tavlo::cli
