/*
 * Selects Qt's offscreen platform when the environment names none, and installs a message handler
 * that drops one note and prints the rest to stderr.
 */
#include "headless_drawing.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <cstdio>

namespace tavlo {

namespace {

void quietRuntimeDirNote(QtMsgType type, const QMessageLogContext& context,
                         const QString& message) {
    if (message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set"))) return;
    // qFormatLogMessage() applies the message pattern in force, as Qt's default handler does.
    const QByteArray text = qFormatLogMessage(type, context, message).toLocal8Bit();
    std::fprintf(stderr, "%s\n", text.constData());
}

}  // namespace

void prepareHeadlessDrawing() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(quietRuntimeDirNote);
}

}  // namespace tavlo
