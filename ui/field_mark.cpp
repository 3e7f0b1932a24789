/*
 * Keeps the mark as a dynamic property on the widget itself and touches the style sheet only when
 * the mark changes; unmarking empties the field's whole style sheet.
 */
#include "field_mark.h"

#include <QString>
#include <QVariant>
#include <QWidget>

namespace tavlo {

namespace {
const char* const kMarkedProperty = "tavloMarked";
}  // namespace

void setFieldMarked(QWidget* field, bool marked) {
    if (fieldIsMarked(field) == marked) return;
    field->setProperty(kMarkedProperty, marked);
    field->setStyleSheet(marked ? QStringLiteral("background-color: #FFB0B0;") : QString());
}

bool fieldIsMarked(const QWidget* field) {
    // A field never marked lacks the property, and the invalid QVariant reads as false.
    return field->property(kMarkedProperty).toBool();
}

}  // namespace tavlo
