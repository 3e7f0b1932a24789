/*
 * Makes a combo box editable while cutting the line edit's signals through which typing would
 * choose an entry.
 */
#include "typed_combo_box.h"

#include <QComboBox>
#include <QLineEdit>

namespace tavlo {

void makeTypingOnlyEditable(QComboBox* box) {
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setCompleter(nullptr);
    // Exists only once the box is editable, so setEditable() comes first.
    QLineEdit* edit = box->lineEdit();
    QObject::disconnect(edit, &QLineEdit::editingFinished, box, nullptr);
    QObject::disconnect(edit, &QLineEdit::returnPressed, box, nullptr);
}

}  // namespace tavlo
