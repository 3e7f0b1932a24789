/*
 * Asks the user for files, answers and passphrases through modal Qt dialogs and returns the
 * outcome as plain values. CommonDialog sits above whichever FileDialog it was given: it passes in
 * the name it remembers, and takes the new choice over before handing it to the caller.
 */
#include "file_dialog.h"

#include "protocol/message_sink.h"

#include <QDir>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

namespace tavlo {

QString QtFileDialog::chooseOpen(QWidget* parent, const QString& initialName,
                                 const QString& filter) {
    // Qt reads this string as the filter to preselect before it writes the chosen one back;
    // emptied, it lets the dialog start on the first entry instead of the last choice.
    chosenFilter_.clear();
    return QFileDialog::getOpenFileName(parent, QString(), initialName, filter, &chosenFilter_);
}

QString QtFileDialog::chooseSave(QWidget* parent, const QString& initialName,
                                 const QString& filter) {
    // QFileDialog asks before it replaces an existing file.
    chosenFilter_.clear();
    return QFileDialog::getSaveFileName(parent, QString(), initialName, filter, &chosenFilter_);
}

bool MessageBoxQuestions::confirm(QWidget* parent, const QString& text, bool yesByDefault) {
    // Escape or closing the box counts as No, even where Enter answers Yes.
    return QMessageBox::question(parent, kWarningTitle, text, QMessageBox::Yes | QMessageBox::No,
                                 yesByDefault ? QMessageBox::Yes : QMessageBox::No) ==
           QMessageBox::Yes;
}

std::optional<QByteArray> MessageBoxQuestions::passphrase(QWidget* parent, const QString& keyFile) {
    bool ok = false;
    QString text =
        QInputDialog::getText(parent, kWarningTitle,
                              QStringLiteral("密钥 %1 的密码：\nPassphrase of the key %1:")
                                  .arg(QDir::toNativeSeparators(keyFile)),
                              QLineEdit::Password, QString(), &ok);
    // Declining is kept apart from an empty passphrase: OK on an empty field returns empty bytes,
    // not nullopt.
    if (!ok) return std::nullopt;
    QByteArray bytes = text.toUtf8();
    text.fill(QLatin1Char('\0'));
    return bytes;
}

Questions::Answer MessageBoxQuestions::offerChange(QWidget* parent, const QString& text,
                                                   const QString& change) {
    QMessageBox box(QMessageBox::Question, kWarningTitle, text, QMessageBox::NoButton, parent);
    QPushButton* changeButton = box.addButton(change, QMessageBox::AcceptRole);
    QPushButton* asIs = box.addButton(QStringLiteral("照原样(As is)"), QMessageBox::AcceptRole);
    QPushButton* cancel = box.addButton(QStringLiteral("取消(Cancel)"), QMessageBox::RejectRole);
    box.setDefaultButton(changeButton);
    // Escape and the title bar's close button now act as Cancel.
    box.setEscapeButton(cancel);
    box.exec();
    // Both buttons that go on have the same role, so the answer is told by the button itself.
    if (box.clickedButton() == changeButton) return Answer::Change;
    if (box.clickedButton() == asIs) return Answer::AsIs;
    return Answer::Cancel;
}

QString CommonDialog::remember(const QString& chosen) {
    // A cancelled dialog returns an empty text: the earlier name stays for next time, while the
    // caller still gets the empty text and sees the cancel.
    if (!chosen.isEmpty()) fileName_ = chosen;
    return chosen;
}

QString CommonDialog::showOpen(QWidget* parent) {
    return remember(dialog_.chooseOpen(parent, fileName_, kFilter));
}

QString CommonDialog::showSave(QWidget* parent) {
    return remember(dialog_.chooseSave(parent, fileName_, kFilter));
}

}  // namespace tavlo
