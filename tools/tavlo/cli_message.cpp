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

std::optional<int> readMessageOption(const QCommandLineParser& parser,
                                     std::optional<MessageFile>* message) {
    if (!parser.isSet(kMessage)) return std::nullopt;
    QString failure;
    *message = readMessageFile(parser.value(kMessage), &failure);
    if (!*message) return commandFailed(failure);
    return std::nullopt;
}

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
    if (unset("digit-pairs") && message.digitPairs) options->digitPairs = *message.digitPairs;
}

std::optional<int> takePortFrom(const MessageFile& message, const QCommandLineParser& parser,
                                PortChoice* port) {
    if (parser.isSet(QStringLiteral("port")) || !message.signs || message.signs->isEmpty())
        return std::nullopt;
    const MessageSign& first = message.signs->front();
    const auto parsed = parsePort(first.port);
    if (!parsed) {
        return commandFailed(
            QStringLiteral("信息文件的显示屏“%1”的端口 %2 无法识别，无法发送；请用 "
                           "--port 指定端口。\r\nThe message's sign \"%1\" is at %2, which is "
                           "not a port tavlo can reach: give the port with --port.")
                .arg(first.name, first.port));
    }
    // The connection options come from the command line either way.
    const NetworkOptions options = port->networkOptions;
    *port = *parsed;
    port->networkOptions = options;
    if (message.signs->size() > 1) {
        std::fprintf(stderr, "%s\n",
                     QStringLiteral("信息文件列出 %1 块显示屏，只发送到第一块“%2”（%3）。\n"
                                    "The message names %1 signs; this sends to the first, "
                                    "\"%2\" (%3), only.")
                         .arg(message.signs->size())
                         .arg(first.name, first.port)
                         .toUtf8()
                         .constData());
    }
    return std::nullopt;
}

QString optionOrMessage(const QCommandLineParser& parser, const QString& name,
                        const std::optional<QString>& fileValue) {
    if (!parser.isSet(name) && fileValue) return *fileValue;
    return parser.value(name);
}

}  // namespace tavlo::cli
