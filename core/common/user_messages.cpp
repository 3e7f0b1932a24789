/*
 * Builds message pairs from fixed wording and the caller's values, the Chinese text first in each
 * initialiser, as MessageLines declares it. The functions keep no state and look nothing up: file
 * states, system error texts and the English hint arrive ready-made. onOneLine() works on a
 * message that is already joined.
 */
#include "common/user_messages.h"

namespace tavlo {

MessageLines gbkMissingMessage() {
    return {QStringLiteral("系统缺少 GBK 编码支持（代码页 936），无法转换文字。"),
            QStringLiteral("This system cannot convert text to GBK (code page 936).")};
}

QString onOneLine(QString message) {
    // The pair goes first: replacing the lone line feed before it would leave a carriage return in
    // the text.
    message.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    message.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return message;
}

MessageLines dialoutAdvice() {
    // A new group counts only from the next login: retrying in the same session fails again.
    return {QStringLiteral("请把当前用户加入 dialout 组（sudo usermod -aG dialout $USER），"
                           "然后注销并重新登录。"),
            QStringLiteral("Add your user to the dialout group (sudo usermod -aG dialout $USER), "
                           "then log out and in again.")};
}

MessageLines fontFileUnreadableMessage(const QString& file, const SystemErrorText& why) {
    return {QStringLiteral("字体文件 %1 读不出（%2）").arg(file, why.chinese),
            QStringLiteral("the font file %1 cannot be read (%2)").arg(file, why.english)};
}

MessageLines darkFontFilesMessage(const QStringList& filesChinese, const QStringList& filesEnglish,
                                  const QString& folder, bool sent, const QString& englishHint) {
    const QString zhWhere = folder.isEmpty() ? QString() : QStringLiteral("在 %1 中").arg(folder);
    // Carries its own leading space, so that without a folder the sentence reads "empty:" with no
    // gap.
    const QString enWhere = folder.isEmpty() ? QString() : QStringLiteral(" in %1").arg(folder);
    const QString zhThen =
        sent ? QStringLiteral("用到它们的字符将是暗的") : QStringLiteral("未发送任何内容");
    const QString enThen =
        sent ? QStringLiteral("their characters will be dark") : QStringLiteral("nothing was sent");
    // One arg() call fills every place, so a "%1" inside a file or folder name is not replaced in
    // turn.
    return {QStringLiteral("这段文字要用的字体文件%1缺失或为空：%2，%3")
                .arg(zhWhere, filesChinese.join(QStringLiteral("、")), zhThen),
            QStringLiteral("Font files this text needs are missing or empty%1: %2; %3%4")
                .arg(enWhere, filesEnglish.join(QStringLiteral(", ")), enThen, englishHint)};
}

}  // namespace tavlo
