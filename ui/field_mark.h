#pragma once

class QWidget;

namespace tavlo {

// A field whose text the window cannot use is marked light red until it holds a usable one
// again; the field's tooltip may say why.
void setFieldMarked(QWidget* field, bool marked);
bool fieldIsMarked(const QWidget* field);

}  // namespace tavlo
