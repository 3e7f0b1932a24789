#include "text_file_commands.h"

#include "file_dialog.h"
#include "message_sink.h"
#include "text_file.h"

#include <QDir>

namespace tavlo {

void openTextFileCommand(QWidget* parent, CommonDialog& dialog, MessageSink& messages,
                         const std::function<void(const QString&)>& setText) {
    const QString path = dialog.showOpen(parent);
    if (path.isEmpty()) return;
    const TextFileResult r = readTextFile(path);
    if (!r.ok) {
        messages.warning(QStringLiteral("无法打开文件 %1：%2\r\nThe file %1 could not be read: %2")
                             .arg(QDir::toNativeSeparators(path), r.error));
        return;
    }
    setText(r.text);
}

void saveTextFileCommand(QWidget* parent, CommonDialog& dialog, MessageSink& messages,
                         Questions& questions, const QString& text) {
    const QString path = dialog.showSave(parent);
    if (path.isEmpty()) return;
    const QString lacking = charactersGbkLacks(text);
    if (!lacking.isEmpty()) {
        const QString ask =
            QStringLiteral(
                "文本文件以 GBK 编码保存，下列字符无法保存，将变成“?”：%1\r\n是否仍要保存？\r\n"
                "The file is saved in GBK, which cannot hold these characters; they "
                "would become \"?\": %1\r\nSave anyway?")
                .arg(lacking);
        if (!questions.confirm(parent, ask)) return;
    }
    const TextFileResult r = writeTextFile(path, text);
    if (!r.ok) {
        messages.warning(
            QStringLiteral(
                "无法保存文件 %1：%2（原文件未改动）\r\nThe file %1 could not be saved: %2 "
                "(the old file is unchanged)")
                .arg(QDir::toNativeSeparators(path), r.error));
    }
}

}  // namespace tavlo
