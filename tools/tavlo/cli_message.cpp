/*
 * Lets a message file stand in for the text and look that would otherwise come from separate
 * options. The file is read first; its values are then laid over options already filled from the
 * parser, but only where the user typed nothing. Whether an option was typed is asked with
 * isSet(), since its value alone cannot be told from a default.
 */
#include "cli_message.h"

#include "cli_session.h"
#include "message/message_file_io.h"
#include "text/text_box.h"

#include <QDir>

#include <cstdio>

namespace tavlo::cli {

namespace {
const QString kMessage = QStringLiteral("message");
}  // namespace

void addMessageOption(QCommandLineParser& parser) {
    parser.addOption(QCommandLineOption(
        kMessage,
        QStringLiteral("Take the text and its settings from this message file (.tavlo); an "
                       "option given here overrides the file's value."),
        QStringLiteral("F")));
}

// An empty result covers two cases, no --message and a file read well; the caller tells them apart
// by whether `message` holds a value.
std::optional<int> readMessageOption(const QCommandLineParser& parser,
                                     std::optional<MessageFile>* message) {
    if (!parser.isSet(kMessage)) return std::nullopt;
    QString failure;
    *message = readMessageFile(parser.value(kMessage), &failure);
    if (!*message) return commandFailed(failure);
    return std::nullopt;
}

// A message already carries its text, so even one positional argument is a conflict here, while
// readText requires one when there is no --file.
TextRead messageText(const QCommandLineParser& parser, const MessageFile& message, QString* text,
                     QString* error) {
    if (!parser.positionalArguments().isEmpty() || parser.isSet(QStringLiteral("file"))) {
        *error = QStringLiteral(
            "give the text one way: as one argument, with --file or with "
            "--message");
        return TextRead::UsageError;
    }
    *text = asTheTextBoxHoldsIt(message.text);
    return TextRead::Read;
}

// `options` must already hold readGlyphOptions' values. With size 16 in the file, an untouched
// default "12" becomes "16", while a typed --size 10 stays "10".
void takeGlyphOptionsFrom(const MessageFile& message, const QCommandLineParser& parser,
                          GlyphOptions* options) {
    const auto unset = [&parser](const char* name) {
        return !parser.isSet(QString::fromLatin1(name));
    };
    if (unset("glyphs") && !message.glyphs.isEmpty()) options->glyphs = message.glyphs;
    if (const auto& t = message.typography) {
        if (unset("font")) options->font = t->font;
        if (unset("size")) options->size = QString::number(t->size);
        if (unset("voffset")) options->vOffset = QString::number(t->vOffset);
        if (unset("hoffset")) options->hOffset = QString::number(t->hOffset);
    }
    if (unset("style") && message.style) options->style = *message.style;
    // The file's false is taken as well as its true; the command-line flag can only switch pairs
    // on.
    if (unset("digit-pairs") && message.digitPairs) options->digitPairs = *message.digitPairs;
}

// An empty string stored in the file still counts as a value and wins over the option's default.
QString optionOrMessage(const QCommandLineParser& parser, const QString& name,
                        const std::optional<QString>& fileValue) {
    if (!parser.isSet(name) && fileValue) return *fileValue;
    return parser.value(name);
}

}  // namespace tavlo::cli
