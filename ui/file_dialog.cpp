#include "file_dialog.h"

#include "protocol/message_sink.h"

#include <QFileDialog>
#include <QMessageBox>

namespace tavlo {

QString QtFileDialog::chooseOpen(QWidget* parent, const QString& initialName,
                                 const QString& filter) {
    return QFileDialog::getOpenFileName(parent, QString(), initialName, filter);
}

QString QtFileDialog::chooseSave(QWidget* parent, const QString& initialName,
                                 const QString& filter) {
    // QFileDialog asks before it replaces an existing file.
    return QFileDialog::getSaveFileName(parent, QString(), initialName, filter);
}

bool MessageBoxQuestions::confirm(QWidget* parent, const QString& text) {
    return QMessageBox::question(parent, kWarningTitle, text, QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes;
}

QString CommonDialog::remember(const QString& chosen) {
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
