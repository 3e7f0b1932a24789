/*
 * Carries out opening and saving a text file, from the file dialog to the messages the user sees.
 * Opening reads the file, may ask whether to read it again in a rival encoding, and hands text and
 * encoding to the callback as its last step, so a failure on the way leaves the text box alone.
 * Saving first plans the encoding, asks about characters that would be lost, then writes. The
 * caller's encoding is changed only after a successful write.
 */
#include "text_file_commands.h"

#include "file_dialog.h"
#include "glyph/code_page.h"
#include "protocol/message_sink.h"
#include "text/text_file.h"

#include <QDir>

namespace tavlo {

namespace {

// Characters listed for the user: an invisible one (U+FEFF, a control character) by its code.
QString namedCharacters(const QString& characters) {
    QStringList names;
    for (const auto cp : characters.toUcs4()) {
        const char32_t c = cp;
        const QChar::Category category = QChar::category(c);
        const bool invisible =
            category == QChar::Other_Format || category == QChar::Other_Control ||
            category == QChar::Separator_Space || category == QChar::Other_NotAssigned;
        // At least four hex digits, padded with zeros: a space becomes "U+0020", U+200B stays
        // "U+200B", and a longer code keeps all its digits. A space needs its code because spaces
        // also separate the names.
        names << (invisible ? QStringLiteral("U+%1")
                                  .arg(static_cast<uint>(c), 4, 16, QLatin1Char('0'))
                                  .toUpper()
                            : characterString(c));
    }
    return names.join(QLatin1Char(' '));
}

}  // namespace

void openTextFileCommand(QWidget* parent, CommonDialog& dialog, MessageSink& messages,
                         Questions& questions,
                         const std::function<void(const QString&, const FileEncoding&)>& setText) {
    const QString path = dialog.showOpen(parent);
    if (path.isEmpty()) return;
    openTextFileAt(parent, path, messages, questions, setText);
}

void openTextFileAt(QWidget* parent, const QString& path, MessageSink& messages,
                    Questions& questions,
                    const std::function<void(const QString&, const FileEncoding&)>& setText) {
    TextFileResult r = readTextFile(path);
    if (!r.ok) {
        messages.warning(readFailureMessage(path, r));
        return;
    }
    // Taken from the first reading, before a second one may replace it.
    const QString notice = readingNotice(path, r);
    if (r.closeRival) {
        const QString rival = fileEncodingName(*r.closeRival, true);
        // arg() applies to the literal alone, not to the notice in front of it, so a "%1" in the
        // notice stays as it is.
        const QString ask =
            notice + QStringLiteral("\r\n是否改按 %1 编码读取？\r\nRead it as %2 instead?")
                         .arg(rival, fileEncodingName(*r.closeRival, false));
        if (questions.confirm(parent, ask)) {
            // The file is read anew in the chosen encoding. If that fails, the first reading is
            // dropped as well and the text box keeps its text.
            TextFileResult other = readTextFileAs(path, *r.closeRival);
            if (!other.ok) {
                messages.warning(readFailureMessage(path, other));
                return;
            }
            r = std::move(other);
        }
    } else if (!notice.isEmpty()) {
        // Shown only without a rival; with one, the question has already carried the notice.
        messages.completion(notice);
    }
    setText(r.text, r.encoding);
}

void saveTextFileCommand(QWidget* parent, CommonDialog& dialog, MessageSink& messages,
                         Questions& questions, const QString& text, FileEncoding& encoding) {
    const QString path = dialog.showSave(parent);
    if (path.isEmpty()) return;
    saveTextFileAt(parent, path, messages, questions, text, encoding);
}

QString saveFailureMessage(const QString& path, const QString& whyChinese,
                           const QString& whyEnglish) {
    // One arg() call with all three values fills the places in a single pass, so a "%2" inside the
    // path is not taken for a place. Both uses of %1 get the path.
    return QStringLiteral(
               "无法保存文件 %1：%2（原文件未改动）\r\nThe file %1 could "
               "not be saved: %3 (the old file is unchanged)")
        .arg(QDir::toNativeSeparators(path), whyChinese, whyEnglish);
}

bool saveTextFileAt(QWidget* parent, const QString& path, MessageSink& messages,
                    Questions& questions, const QString& text, FileEncoding& encoding) {
    // Planned before anything is written, so that cancelling the question leaves both the file and
    // the encoding untouched.
    const SavePlan plan = planSave(text, encoding);
    const QString& lost = plan.lost;
    if (!lost.isEmpty()) {
        const QString ask =
            QStringLiteral(
                "文本文件以 GBK 编码保存，下列字符无法原样保存，重新打开时将变成“?”或消失：%1\r\n"
                "是否仍要保存？\r\n"
                "The file is saved in GBK, which cannot keep these characters; reopened, they "
                "would be \"?\" or gone: %1\r\nSave anyway?")
                .arg(namedCharacters(lost));
        if (!questions.confirm(parent, ask)) return false;
    }
    const TextFileResult r = writeTextFile(path, text, plan.encoding);
    if (r.ok) {
        // Needs the encoding from before the save, so it must come before the assignment below.
        const QString notice = savingNotice(path, plan, encoding);
        encoding = plan.encoding;
        if (!notice.isEmpty()) messages.completion(notice);
        return true;
    }
    messages.warning(saveFailureMessage(path, r.whyChinese, r.whyEnglish));
    return false;
}

}  // namespace tavlo
