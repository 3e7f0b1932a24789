/*
 * Leaves the painting to QPushButton while the caption fits on one line or the button has an icon,
 * and otherwise draws the button without text and lays the wrapped caption over it.
 */
#include "caption_button.h"

#include <QStyleOptionButton>
#include <QStylePainter>
#include <QTextOption>

namespace tavlo {

void CaptionButton::paintEvent(QPaintEvent* event) {
    const int margin = style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, this) / 2 + 1;
    const QRect textArea = rect().adjusted(margin, 0, -margin, 0);
    if (fontMetrics().horizontalAdvance(text()) <= textArea.width() || !icon().isNull()) {
        QPushButton::paintEvent(event);
        return;
    }
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // With the text left in, the style would draw the caption on one line under the wrapped one.
    option.text.clear();
    painter.drawControl(QStyle::CE_PushButton, option);
    QTextOption wrap(Qt::AlignCenter);
    wrap.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    painter.drawText(QRectF(textArea), text(), wrap);
}

}  // namespace tavlo
