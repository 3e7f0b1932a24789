/*
 * Measures texts with a control's own font metrics and style sizes and gathers a description of
 * each one that doesn't fit. The checks return nothing: they append to one shared list, which a
 * test reads after running those it needs. A walk over a widget tree sends combo boxes through the
 * open-list and closed-box checks and hands other controls' texts to the general check. Texts that
 * change at run time have a separate entry point, because the walk sees only what is set at that
 * moment.
 */
#pragma once

// What a window's controls show of their texts: each control's text, or each entry of a list,
// checked against the room the control gives it with its own font and style.
#include "clock_line.h"
#include "protocol/download_walk.h"
#include "shared_form.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionComboBox>

namespace tavlo::test {

// Turns each CR LF pair into a single LF, so a label's line break is measured as one character.
inline QString oneLineBreak(QString text) {
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// Falls back to the class name, so a control without an object name can still be told apart by
// type in a report.
inline QString nameOf(const QWidget* w) {
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                     : w->objectName();
}

// Each text of a control that it cuts, described; empty when all show whole.
class Cuts {
  public:
    // Picks the room by widget class; a widget of a class not listed here counts as whole and is
    // never reported.
    void check(const QWidget* w, const QString& text) {
        if (text.isEmpty()) return;
        const QFontMetrics fm(w->font());
        const int advance = fm.horizontalAdvance(text);
        QStyle* style = w->style();
        bool whole = true;
        if (const auto* label = qobject_cast<const QLabel*>(w)) {
            const QRect area = label->contentsRect();
            const int flags = int(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0);
            // The bounding rectangle grows past the area when the text doesn't fit, so containment
            // catches both too wide and too tall.
            whole = area.contains(fm.boundingRect(area, flags, oneLineBreak(text)));
        } else if (qobject_cast<const QCheckBox*>(w)) {
            // The indicator and its gap share the width with the text: with 13 and 6 pixels, an 80
            // pixel text needs 99.
            whole = advance + style->pixelMetric(QStyle::PM_IndicatorWidth) +
                        style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing) <=
                    w->width();
        } else if (qobject_cast<const QRadioButton*>(w)) {
            whole = advance + style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth) +
                        style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing) <=
                    w->width();
        } else if (qobject_cast<const QPushButton*>(w)) {
            // The buttons break a long caption over lines; each line must show whole.
            const int margin = style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, w) / 2 + 1;
            // Half the style's margin plus one pixel comes off each side: a margin of 6 gives 4,
            // leaving 92 of 100 pixels.
            const QRect area = w->rect().adjusted(margin, 0, -margin, 0);
            // Wrapping anywhere lets even a single long word break, so an oversized caption shows
            // up as too much height.
            whole = area.contains(fm.boundingRect(
                area, Qt::AlignCenter | Qt::TextWordWrap | Qt::TextWrapAnywhere, text));
        } else if (qobject_cast<const QLineEdit*>(w)) {
            whole =
                advance + 2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth) + 4 <= w->width();
        } else if (qobject_cast<const QGroupBox*>(w)) {
            whole = advance + 16 <= w->width();
        }
        if (!whole) found << nameOf(w) + QStringLiteral(": \"") + text + QStringLiteral("\"");
    }

    // The closed box shows `text` whole.
    void checkClosedBox(const QComboBox* box, const QString& text) {
        const QFontMetrics fm(box->font());
        int room = 0;
        if (box->isEditable()) {
            room = box->lineEdit()->width() - 4;
        } else {
            // initFrom fills in only the general widget state, such as the rectangle; the combo
            // box fields are set by hand before the style computes the text field.
            QStyleOptionComboBox option;
            option.initFrom(box);
            option.editable = false;
            option.frame = true;
            room = box->style()
                       ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField,
                                        box)
                       .width() -
                   4;
        }
        if (fm.horizontalAdvance(text) > room)
            found << nameOf(box) + QStringLiteral(" (closed): \"") + text + QStringLiteral("\"");
    }

    // The open list shows every entry whole.
    void checkDropDown(QComboBox* box) {
        // The popup must be open while measuring, so that the viewport has the width the user
        // would see.
        box->showPopup();
        const QAbstractItemView* view = box->view();
        const QFontMetrics fm(view->font());
        for (int i = 0; i < box->count(); ++i) {
            const QString text = box->itemText(i);
            if (fm.horizontalAdvance(text) + 8 > view->viewport()->width())
                found << nameOf(box) + QStringLiteral(" (list): \"") + text + QStringLiteral("\"");
        }
        box->hidePopup();
    }

    // The progress caption's lines lie clear of the buttons below it, which would hide them.
    void checkClearOfButtons(const SharedForm& form) {
        // geometry() is relative to the parent, so this comparison relies on the caption and the
        // buttons sharing one.
        const QRect label = form.waiting()->geometry();
        for (const QPushButton* b : {form.open(), form.save(), form.send(), form.set_display(),
                                     form.check_time(), form.exit()}) {
            if (label.intersects(b->geometry()))
                found << QStringLiteral("waiting under ") + b->text();
        }
    }

    // Every control under `root` with the text it shows now; lists with their entries.
    void checkAll(QWidget* root, const QList<const QComboBox*>& closedShowsCurrentOnly = {}) {
        for (QWidget* w : root->findChildren<QWidget*>()) {
            // isVisibleTo judges visibility as if root were shown, so controls on a hidden root
            // are still checked.
            if (w->isWindow() || !w->isVisibleTo(root)) continue;
            if (auto* box = qobject_cast<QComboBox*>(w)) {
                checkDropDown(box);
                if (closedShowsCurrentOnly.contains(box)) {
                    checkClosedBox(box, box->currentText());
                } else {
                    // Any entry may become the current one, so each must fit the closed box unless
                    // the caller exempts it.
                    for (int i = 0; i < box->count(); ++i) checkClosedBox(box, box->itemText(i));
                }
                continue;
            }
            // An editable box's inner line edit was already measured with its box.
            if (qobject_cast<QComboBox*>(w->parentWidget())) continue;
            if (const auto* label = qobject_cast<const QLabel*>(w)) check(w, label->text());
            if (const auto* button = qobject_cast<const QAbstractButton*>(w))
                check(w, button->text());
            if (const auto* edit = qobject_cast<const QLineEdit*>(w)) check(w, edit->text());
            if (const auto* group = qobject_cast<const QGroupBox*>(w)) check(w, group->title());
        }
    }

    // The texts that change as the window runs, at their widest.
    void checkChangingTexts(SharedForm& form) {
        // Needs the form laid out already, since it compares positions and not texts.
        checkClearOfButtons(form);
        for (const QString& line : widestClockLines()) {
            form.system_time()->setText(line);
            check(form.system_time(), line);
        }
        for (const QString& caption :
             {downloadProgressCaption(kMaxDownloadCharacters),
              downloadStoppedCaption(kMaxDownloadCharacters, kMaxDownloadCharacters - 1)}) {
            // The last caption stays set afterwards; nothing here restores the earlier text.
            form.waiting()->setText(caption);
            check(form.waiting(), caption);
        }
    }

    // Grows across calls and is never cleared, so one control can appear several times.
    QStringList found;
};

}  // namespace tavlo::test
