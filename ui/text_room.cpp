#include "text_room.h"

#include "caption_button.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>

#include <algorithm>

namespace tavlo {

namespace {

const char* const kWidestProperty = "tavloWidestTexts";
// A line edit keeps this much free on each side of its text.
constexpr int kLineEditMargin = 2;
constexpr int kGap = 2;
constexpr double kFontStep = 0.5;

QString oneLineBreak(QString text) {
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

QStringList textsOf(const QWidget* w) {
    QStringList texts = w->property(kWidestProperty).toStringList();
    if (const auto* box = qobject_cast<const QComboBox*>(w)) {
        for (int i = 0; i < box->count(); ++i) texts << box->itemText(i);
        texts << box->currentText();
    } else if (const auto* label = qobject_cast<const QLabel*>(w)) {
        texts << label->text();
    } else if (const auto* button = qobject_cast<const QAbstractButton*>(w)) {
        texts << button->text();
    } else if (const auto* edit = qobject_cast<const QLineEdit*>(w)) {
        texts << edit->text();
    } else if (const auto* group = qobject_cast<const QGroupBox*>(w)) {
        texts << group->title();
    }
    texts.removeAll(QString());
    return texts;
}

// The part of the control its text is drawn in.
QRect textArea(const QWidget* w) {
    QStyle* style = w->style();
    if (const auto* box = qobject_cast<const QComboBox*>(w)) {
        QStyleOptionComboBox option;
        option.initFrom(box);
        option.editable = box->isEditable();
        option.frame = box->hasFrame();
        const QRect field =
            style->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, w);
        return field.adjusted(kLineEditMargin, 0, -kLineEditMargin, 0);
    }
    if (qobject_cast<const QCheckBox*>(w) || qobject_cast<const QRadioButton*>(w)) {
        QStyleOptionButton option;
        option.initFrom(w);
        const auto element = qobject_cast<const QCheckBox*>(w) ? QStyle::SE_CheckBoxContents
                                                               : QStyle::SE_RadioButtonContents;
        return style->subElementRect(element, &option, w);
    }
    if (qobject_cast<const QPushButton*>(w)) {
        const int margin = style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, w) / 2 + 1;
        return w->rect().adjusted(margin, 0, -margin, 0);
    }
    if (const auto* edit = qobject_cast<const QLineEdit*>(w)) {
        QStyleOptionFrame option;
        option.initFrom(edit);
        option.lineWidth = style->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, w);
        const QRect contents = style->subElementRect(QStyle::SE_LineEditContents, &option, w);
        const QMargins margins = edit->textMargins();
        return contents.marginsRemoved(margins).adjusted(kLineEditMargin, 0, -kLineEditMargin, 0);
    }
    if (qobject_cast<const QGroupBox*>(w)) {
        const int indent = style->pixelMetric(QStyle::PM_LayoutLeftMargin, nullptr, w);
        return w->rect().adjusted(indent, 0, -indent, 0);
    }
    return w->contentsRect();
}

bool fitsIn(QRect area, const QFontMetrics& fm, const QString& text, bool wraps, bool heightToo) {
    if (!heightToo) area.setHeight(1 << 16);
    if (!wraps) {
        const QRect r = fm.boundingRect(QRect(0, 0, 1 << 16, 1 << 16), Qt::AlignLeft | Qt::AlignTop,
                                        oneLineBreak(text));
        return r.width() <= area.width() && r.height() <= area.height();
    }
    const QRect r = fm.boundingRect(area, Qt::AlignLeft | Qt::AlignTop | Qt::TextWrapAnywhere,
                                    oneLineBreak(text));
    return r.width() <= area.width() && r.height() <= area.height();
}

bool wraps(const QWidget* w) {
    if (qobject_cast<const CaptionButton*>(w)) return true;
    const auto* label = qobject_cast<const QLabel*>(w);
    return label && label->wordWrap();
}

bool handled(const QWidget* w) {
    return qobject_cast<const QComboBox*>(w) || qobject_cast<const QLabel*>(w) ||
           qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLineEdit*>(w) ||
           qobject_cast<const QGroupBox*>(w);
}

bool explicitlyHidden(const QWidget* w) {
    return w->isHidden() && w->testAttribute(Qt::WA_WState_ExplicitShowHide);
}

// The right edge the control may grow to: the next control of its row, or its container's edge.
int rightLimit(const QWidget* w) {
    const QWidget* parent = w->parentWidget();
    int limit = parent->contentsRect().right() - kGap;
    const QRect g = w->geometry();
    for (const QObject* o : parent->children()) {
        const auto* sibling = qobject_cast<const QWidget*>(o);
        if (!sibling || sibling == w || sibling->isWindow() || explicitlyHidden(sibling)) continue;
        const QRect s = sibling->geometry();
        if (s.top() > g.bottom() || s.bottom() < g.top() || s.left() <= g.left()) continue;
        limit = std::min(limit, s.left() - kGap);
    }
    return std::max(limit, g.right());
}

// A field, list or check box is as tall as its style makes it for its font: only captions and
// labels can be too low for their lines.
bool heightCounts(const QWidget* w) {
    return qobject_cast<const QLabel*>(w) || qobject_cast<const QPushButton*>(w);
}

bool fits(const QWidget* control, const QFont& font, bool heightToo) {
    heightToo = heightToo && heightCounts(control);
    const QFontMetrics fm(font);
    const QRect area = textArea(control);
    const bool wrapping = wraps(control);
    const QStringList texts = textsOf(control);
    return std::all_of(texts.cbegin(), texts.cend(), [&](const QString& text) {
        return fitsIn(area, fm, text, wrapping, heightToo);
    });
}

// Widens `w` step by step until its texts fit as wide as they are, or it reaches its limit; more
// width does not help a text that is too tall.
void grow(QWidget* w) {
    const int limit = rightLimit(w);
    while (!fits(w, w->font(), false) && w->geometry().right() < limit) {
        w->resize(w->width() + 1, w->height());
    }
}

// The bottom edge the control may grow to: the next control below it, or its container's edge.
int bottomLimit(const QWidget* w) {
    const QWidget* parent = w->parentWidget();
    int limit = parent->contentsRect().bottom() - kGap;
    const QRect g = w->geometry();
    for (const QObject* o : parent->children()) {
        const auto* sibling = qobject_cast<const QWidget*>(o);
        if (!sibling || sibling == w || sibling->isWindow() || explicitlyHidden(sibling)) continue;
        const QRect s = sibling->geometry();
        if (s.left() > g.right() || s.right() < g.left() || s.top() <= g.top()) continue;
        limit = std::min(limit, s.top() - kGap);
    }
    return std::max(limit, g.bottom());
}

// Makes `w` taller into free space below it until its lines fit or it reaches its limit.
void growDown(QWidget* w) {
    const int limit = bottomLimit(w);
    while (!fits(w, w->font(), true) && w->geometry().bottom() < limit) {
        w->resize(w->width(), w->height() + 1);
    }
}

void shrinkFont(QWidget* w) {
    QFont font = w->font();
    const double points = font.pointSizeF();
    if (points <= 0) return;
    for (double p = points; !textsFit(w, font) && p - kFontStep >= kSmallestPoints;) {
        p -= kFontStep;
        font.setPointSizeF(p);
    }
    if (font != w->font()) w->setFont(font);
}

void widenDropDown(QComboBox* box) {
    const QFontMetrics fm(box->font());
    int widest = 0;
    for (int i = 0; i < box->count(); ++i)
        widest = std::max(widest, fm.horizontalAdvance(box->itemText(i)));
    QAbstractItemView* view = box->view();
    QStyle* style = box->style();
    const int chrome = 2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, view) +
                       2 * style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) +
                       style->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view) + 16;
    view->setMinimumWidth(widest + chrome);
}

void giveRoom(QWidget* w) {
    if (auto* box = qobject_cast<QComboBox*>(w)) {
        widenDropDown(box);
        // The list shows the entries that a narrow box cannot.
        grow(w);
        return;
    }
    if (textsFit(w, w->font())) return;
    grow(w);
    if (heightCounts(w)) growDown(w);
    shrinkFont(w);
}

}  // namespace

bool textsFit(const QWidget* control, const QFont& font) {
    return fits(control, font, true);
}

void setWidestTexts(QWidget* control, const QStringList& texts) {
    control->setProperty(kWidestProperty, texts);
}

void giveTextsRoom(QWidget* window) {
    // Containers first, so that what they hold sees their final size.
    const QList<QWidget*> all = window->findChildren<QWidget*>();
    for (QWidget* w : all) {
        if (w->isWindow() || explicitlyHidden(w) || !handled(w)) continue;
        if (qobject_cast<QGroupBox*>(w)) giveRoom(w);
    }
    for (QWidget* w : all) {
        if (w->isWindow() || explicitlyHidden(w) || !handled(w) || qobject_cast<QGroupBox*>(w))
            continue;
        // The line edit inside an editable list is the list's own.
        if (qobject_cast<QComboBox*>(w->parentWidget())) continue;
        giveRoom(w);
    }
}

}  // namespace tavlo
