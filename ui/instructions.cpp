/*
 * Looks for the driver instructions in the program's folder and hands the path found to a
 * DocumentOpener; a missing file and a failed open each end in a warning to the MessageSink.
 */
#include "instructions.h"

#include "protocol/message_sink.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace tavlo {

bool DesktopDocumentOpener::open(const QString& path) {
    // fromLocalFile keeps a # or % in the path as part of the file name, where parsing it as a URL
    // would not.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

QString instructionsDocument(const QString& programFolder) {
    const QDir dir(programFolder);
    for (const QString& name : {kInstructionsDoc, kInstructionsHtml}) {
        const QString path = dir.filePath(name);
        // A folder of that name does not count, so the next name is tried.
        if (QFileInfo(path).isFile()) return path;
    }
    return {};
}

void openInstructions(const QString& programFolder, DocumentOpener& opener, MessageSink& messages) {
    const QString path = instructionsDocument(programFolder);
    if (path.isEmpty()) {
        // The empty result carries no path, so the warning names the .doc, the first choice.
        const QString expected = QDir(programFolder).filePath(kInstructionsDoc);
        messages.warning(
            QStringLiteral("找不到说明文件：%1\r\nThe instructions file is missing: %1")
                .arg(expected));
        return;
    }
    if (!opener.open(path)) {
        messages.warning(
            QStringLiteral("无法打开说明文件：%1\r\nThe instructions file could not be opened: %1")
                .arg(path));
    }
}

}  // namespace tavlo
