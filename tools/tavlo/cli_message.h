#pragma once

#include "cli_args.h"
#include "cli_glyphs.h"
#include "message/message_file.h"

#include <QCommandLineParser>

#include <optional>

namespace tavlo::cli {

// --message F: a message file (.tavlo) gives the text and its look; an option given on the
// command line overrides the file's value.
void addMessageOption(QCommandLineParser& parser);

// Reads --message when it is given. Returns the exit status when the command cannot go on (the
// file is refused: its message is printed), nothing otherwise.
std::optional<int> readMessageOption(const QCommandLineParser& parser,
                                     std::optional<MessageFile>* message);

// The text of the message, as the window's text box holds it once the message is open. A usage
// error when the text is given another way too.
TextRead messageText(const QCommandLineParser& parser, const MessageFile& message, QString* text,
                     QString* error);

// The file's glyph source, typography, style and digit pairs, where the command line names none.
void takeGlyphOptionsFrom(const MessageFile& message, const QCommandLineParser& parser,
                          GlyphOptions* options);

// The text of option `name` as given, else the file's value, else the option's default.
QString optionOrMessage(const QCommandLineParser& parser, const QString& name,
                        const std::optional<QString>& fileValue);

}  // namespace tavlo::cli
