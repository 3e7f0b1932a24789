#pragma once

#include "glyph/glyph_source.h"

#include <QCommandLineParser>
#include <QString>

#include <memory>

namespace tavlo::cli {

// The glyph options shared by send and render.
struct GlyphOptions {
    QString glyphs;  // a glyph choice's name (glyphChoiceNames)
    QString font;    // system fonts: the face name
    QString size;    // system fonts: the size text, read as the window reads it
    QString vOffset;
    QString hOffset;
    QString style;    // font files: 宋体, 黑体 or 繁体
    QString fontDir;  // font files: where they lie (default: beside the program)
    bool digitPairs = false;
};

void addGlyphOptions(QCommandLineParser& parser);
// The folder the font files are read from: --font-dir, or beside the program.
QString fontFolderOf(const GlyphOptions& options);
GlyphOptions readGlyphOptions(const QCommandLineParser& parser);

// A glyph source with everything it draws on, alive as long as this object.
class CliGlyphs {
  public:
    virtual ~CliGlyphs() = default;
    virtual GlyphSource& source() = 0;
    // Whether a command may go on with `text`: prints what is wrong and returns false when it
    // must not start (for the font files: files it cannot read, or, without `allowDark`, files
    // missing or empty). Sources that read no files are always ready.
    virtual bool ready(const QString& text, bool allowDark) {
        (void)text;
        (void)allowDark;
        return true;
    }
};

// The choices of --glyphs, each a name and how it is made; a new glyph source is one more
// entry in cli_glyphs.cpp.
struct GlyphChoice {
    QLatin1StringView name;
    // Whether the choice reads the font folder (--font-dir is then checked with the options).
    bool readsFontFolder = false;
    std::unique_ptr<CliGlyphs> (*make)(const GlyphOptions& options, QString* error) = nullptr;
};
// The choice --glyphs names, or null.
const GlyphChoice* glyphChoice(const QString& name);
// The names, joined by `separator` ("system|files", "system or files").
QString glyphChoiceNames(const QString& separator);

// The one place that turns --glyphs into a glyph source. Null, with `error` set, for a choice
// that cannot be made.
std::unique_ptr<CliGlyphs> chooseGlyphs(const GlyphOptions& options, QString* error);

enum class TextRead { Read, UsageError, Failed };

// The text to send: TEXT (each LF a line break, CR LF), or --file read by the windows' own rule
// (--encoding), as their text box then holds it. `error` says why when the text is given neither
// or both ways or --encoding is unknown (UsageError), or the file cannot be read (Failed, the
// window's message). `notice` is what the user is told of how the file was read (which encoding,
// when it was not GBK or another reading was close), empty when there is nothing to say.
TextRead readText(const QCommandLineParser& parser, QString* text, QString* error, QString* notice);

}  // namespace tavlo::cli
