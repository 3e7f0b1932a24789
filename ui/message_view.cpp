/*
 * Shows the message as one tall picture that is drawn piece by piece. setCells stores the cells
 * with their fetch function, relayout turns them into rectangles and a scroll range, and painting
 * draws just the exposed region. Layout coordinates count from the top of the whole picture, so
 * the scroll bar's value converts between them and viewport points. Every change of cells or size
 * runs relayout, which keeps layout_ and cells_ matched by index.
 */
#include "message_view.h"

#include "twips.h"

#include <QHelpEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>

#include <algorithm>

namespace tavlo {

namespace {

// A dot of 30 twips: two pixels at 96 dpi, a 16-dot cell of the sign there is a legible 32.
constexpr int kDotTwips = 30;

}  // namespace

MessageView::MessageView(QWidget* parent) : QAbstractScrollArea(parent) {
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Qt no longer clears the background before a paint, so the image drawn in paintEvent must
    // cover the whole exposed rectangle.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    // A callable stand-by until setCells is called: invoking an empty std::function would throw.
    fetch_ = [](int) { return PictureCell{}; };
    relayout();
}

void MessageView::setCells(std::vector<TextCell> cells, CellFetch fetch) {
    cells_ = std::move(cells);
    fetch_ = std::move(fetch);
    relayout();
    viewport()->update();
}

void MessageView::relayout() {
    MessageGeometry geometry;
    // 1440 twips make an inch, so 30 twips are 2 pixels at 96 dpi; the lower bound keeps that size
    // on coarser screens.
    geometry.scale = std::max(2, twipsToPixels(kDotTwips, logicalDpiX()));
    // The cells are drawn at their own model's size.
    if (!cells_.empty()) geometry.sign = cells_.front().geometry;
    // A viewport narrower than one full cell is laid out as if a cell fitted, so that a line can
    // still take one.
    const int width = std::max(viewport()->width(), geometry.fullCellWidth());
    layout_ = layoutMessage(cells_, geometry, width);
    QScrollBar* bar = verticalScrollBar();
    // A picture 500 high in a viewport of 200 scrolls from 0 to 300; a shorter one gets the range
    // 0 to 0.
    bar->setRange(0, std::max(0, layout_.height - viewport()->height()));
    bar->setPageStep(viewport()->height());
    bar->setSingleStep(geometry.linePitch());
}

QRect MessageView::visibleRegion() const {
    return QRect(0, verticalScrollBar()->value(), viewport()->width(), viewport()->height());
}

void MessageView::ensureCellVisible(int index) {
    if (index < 0 || index >= cellCount()) return;
    const QRect& cell = layout_.cells[static_cast<std::size_t>(index)];
    const int top = cell.top();
    const int bottom = cell.bottom() + layout_.geometry.markHeight();
    QScrollBar* bar = verticalScrollBar();
    if (top < bar->value()) {
        bar->setValue(top);
    } else if (bottom >= bar->value() + viewport()->height()) {
        // bottom is the last pixel row, hence the + 1: for a bottom of 349 and a viewport of 200
        // the value is 150, which shows rows 150 to 349.
        bar->setValue(bottom - viewport()->height() + 1);
    }
}

int MessageView::cellOfCharacter(int position) const {
    if (cells_.empty()) return -1;
    // Needs cells sorted by their first character. With cells starting at 0, 2 and 3, position 1
    // finds cell 0, the pair that carries it, and position 9 finds the last cell.
    const auto after = std::upper_bound(cells_.begin(), cells_.end(), position,
                                        [](int p, const TextCell& c) { return p < c.first; });
    return std::max(0, static_cast<int>(after - cells_.begin()) - 1);
}

int MessageView::cellAt(const QPoint& viewportPoint) const {
    const QPoint at = viewportPoint + QPoint(0, verticalScrollBar()->value());
    const auto [first, last] = layout_.cellsInRows(at.y(), at.y());
    for (int i = first; i < last; ++i) {
        const QRect& cell = layout_.cells[static_cast<std::size_t>(i)];
        // The strip for the bar under a cell counts as part of the cell, as it does in
        // ensureCellVisible.
        if (cell.adjusted(0, 0, 0, layout_.geometry.markHeight()).contains(at)) return i;
    }
    return -1;
}

QString MessageView::cellToolTip(int index) const {
    const TextCell& c = cell(index);
    const QString address =
        QStringLiteral("0x") + QString::number(c.address, 16).toUpper().rightJustified(4, u'0');
    const QString zh =
        c.characters == 2
            ? QStringLiteral("第 %1、%2 个字符（数字对）").arg(c.first + 1).arg(c.first + 2)
            : QStringLiteral("第 %1 个字符").arg(c.first + 1);
    const QString en = c.characters == 2 ? QStringLiteral("characters %1 and %2 (a digit pair)")
                                               .arg(c.first + 1)
                                               .arg(c.first + 2)
                                         : QStringLiteral("character %1").arg(c.first + 1);
    // %2 and %3 stand in both lines, and arg fills every place of a number at once, so each value
    // is passed a single time.
    return QStringLiteral("%1，地址 %2，%3 字节\n%4 at %2, %3 bytes")
        .arg(zh, address)
        .arg(c.bytes())
        .arg(en);
}

bool MessageView::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const int index = cellAt(help->pos());
        if (index >= 0) {
            QToolTip::showText(help->globalPos(), cellToolTip(index), viewport());
        } else {
            QToolTip::hideText();
        }
        // The tooltip event is finished here even over an empty spot, where the old tip has just
        // been hidden.
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

QImage MessageView::visiblePicture() const {
    return drawMessage(layout_, visibleRegion(), fetch_);
}

void MessageView::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    const QRect exposed = event->rect();
    const QRect region = exposed.translated(0, verticalScrollBar()->value());
    painter.drawImage(exposed.topLeft(), drawMessage(layout_, region, fetch_));
}

void MessageView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // A new width changes where lines wrap, and a new height changes the scroll range.
    relayout();
}

}  // namespace tavlo
