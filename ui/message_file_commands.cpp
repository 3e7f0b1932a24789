/*
 * Moves a message between a file and the window. Opening reads the whole file before it touches
 * the form; saving lays the window's controls over the message opened last and writes the result.
 * Both commands share `opened`, which changes only on success, so fields without a control in this
 * edition survive an open, an edit and a save. A failure is told to the MessageSink and returned
 * as false.
 */
#include "message_file_commands.h"

#include "common/user_error.h"
#include "file_dialog.h"
#include "message/message_file_io.h"
#include "protocol/message_sink.h"
#include "shared_form.h"
#include "text_file_commands.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>

namespace tavlo {

namespace {

const QString kMessageSuffix = QStringLiteral("tavlo");
const QString kTextSuffix = QStringLiteral("txt");

// The window's own controls that both editions have.
void putSharedControls(const SharedForm& form, MessageFile& m) {
    m.text = form.Text1_text();
    m.speed = form.displaySpeed();
    m.clockDisplay = form.Check1()->isChecked();
    m.digitPairs = form.Check2()->isChecked();
}

void takeSharedControls(SharedForm& form, const MessageFile& m) {
    // An unset optional means that the file does not name the setting, so the control keeps what
    // it shows.
    if (m.speed) form.showDisplaySpeed(*m.speed);
    if (m.clockDisplay) form.Check1()->setChecked(*m.clockDisplay);
    if (m.digitPairs) form.Check2()->setChecked(*m.digitPairs);
}

QString signsNotice(const QList<MessageSign>& signs, const QString& port) {
    QStringList named;
    for (const MessageSign& s : signs) named << QStringLiteral("%1 (%2)").arg(s.name, s.port);
    const QString list = named.join(QStringLiteral(", "));
    // The two-argument arg fills both places in one pass, so a "%2" inside a sign's name stays
    // text and is not replaced by the port.
    return QStringLiteral(
               "此信息指定了显示屏 %1；窗口不改端口，仍发送到 %2。\r\n"
               "The message names the signs %1; the window keeps its port, %2.")
        .arg(list, port);
}

}  // namespace

// suffix() is what follows the last dot: "a.TXT" is Text even under the message filter, while
// "a.v2" has neither known extension and goes by the filter.
FileKind fileKindFor(const QString& path, const QString& chosenFilter) {
    const QString suffix = QFileInfo(path).suffix();
    if (suffix.compare(kMessageSuffix, Qt::CaseInsensitive) == 0) return FileKind::Message;
    if (suffix.compare(kTextSuffix, Qt::CaseInsensitive) == 0) return FileKind::Text;
    return chosenFilter == CommonDialog::kMessageFilter ? FileKind::Message : FileKind::Text;
}

// Any extension the user typed is kept: "sale" becomes "sale.tavlo", but "sale.v2" stays as it is.
QString savePathFor(const QString& path, FileKind kind) {
    if (kind != FileKind::Message || !QFileInfo(path).suffix().isEmpty()) return path;
    return path + QLatin1Char('.') + kMessageSuffix;
}

QString lookNotKeptNotice() {
    return QStringLiteral(
        "文本文件只保存文字：字体、样式、速度等设置没有保存，需要时请另存为 Tavlo "
        "信息(*.tavlo)。\r\nA text file keeps only the text: the look (font, "
        "style, speed, ...) is not kept; save as a Tavlo message (*.tavlo) to "
        "keep it.");
}

bool openMessageCommand(SharedForm& form, const QString& path, MessageSink& messages,
                        std::optional<MessageFile>& opened) {
    QString failure;
    std::optional<MessageFile> read = readMessageFile(path, &failure);
    if (!read) {
        messages.warning(failure);
        return false;
    }
    // The look first, so that the preview and the panel draw the text once in it.
    takeSharedControls(form, *read);
    form.takeMessageLook(*read);
    form.setText1(read->text);
    form.showMessageName(QFileInfo(path).fileName());
    if (read->signs && !read->signs->isEmpty())
        messages.completion(signsNotice(*read->signs, form.com_port()->currentText()));
    // The move comes last because the steps above still read from `read`.
    opened = std::move(read);
    return true;
}

bool saveMessageCommand(SharedForm& form, const QString& path, MessageSink& messages,
                        std::optional<MessageFile>& opened) {
    // Works on a copy, or on an empty message when none was opened, so that a control that throws
    // halfway leaves `opened` as it was.
    MessageFile m = opened.value_or(MessageFile{});
    try {
        putSharedControls(form, m);
        form.putMessageLook(m);
    } catch (const UserError& e) {
        messages.warning(e.chinese() + QStringLiteral("\r\n") + e.english());
        return false;
    }
    // The length is checked before writeMessageFile runs, so a text that is too long never touches
    // an existing file at `path`.
    if (const auto past = textPastTheStore(m.text)) {
        messages.warning(QStringLiteral("无法保存信息 %1：%2。\r\nThe message %1 cannot be saved: "
                                        "%3.")
                             .arg(QDir::toNativeSeparators(path), past->chinese, past->english));
        return false;
    }
    if (const auto why = writeMessageFile(path, m)) {
        messages.warning(saveFailureMessage(path, why->chinese, why->english));
        return false;
    }
    form.showMessageName(QFileInfo(path).fileName());
    opened = std::move(m);
    return true;
}

}  // namespace tavlo
