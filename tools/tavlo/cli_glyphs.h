#pragma once

#include "glyph_source.h"

#include <QCommandLineParser>
#include <QString>

#include <memory>

namespace tavlo::cli {

// The glyph options shared by send and render.
struct GlyphOptions {
    QString glyphs;  // "system" or "files"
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
};

// The one place that turns --glyphs into a glyph source. Null, with `error` set, for a choice
// that cannot be made.
std::unique_ptr<CliGlyphs> chooseGlyphs(const GlyphOptions& options, QString* error);

// The text to send: TEXT, or the content of --file (UTF-8, or GBK when it is not valid UTF-8).
// Line breaks become CR LF, as in the window's text box. False, with `error` set, on a problem.
bool readText(const QCommandLineParser& parser, QString* text, QString* error);

}  // namespace tavlo::cli
