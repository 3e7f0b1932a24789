/*
 * Each call blocks in the box's own event loop, so the caller continues only after the user has
 * dismissed the message.
 */
#include "message_box_sink.h"

#include <QMessageBox>

namespace tavlo {

void MessageBoxSink::completion(const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, kAppTitle, text, QMessageBox::Ok, parent_);
    box.exec();
}

void MessageBoxSink::warning(const QString& text) {
    QMessageBox box(QMessageBox::Information, kWarningTitle, text, QMessageBox::Ok, parent_);
    box.exec();
}

}  // namespace tavlo
