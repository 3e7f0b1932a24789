#include "message_view.h"

#include "twips.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

namespace tavlo {

namespace {

// A dot of 30 twips: two pixels at 96 dpi, a cell of 16 dots a legible 32.
constexpr int kDotTwips = 30;

}  // namespace

MessageView::MessageView(QWidget* parent) : QAbstractScrollArea(parent) {
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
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
    geometry.scale = std::max(2, twipsToPixels(kDotTwips, logicalDpiX()));
    const int width = std::max(viewport()->width(), 16 * geometry.scale);
    layout_ = layoutMessage(cells_, geometry, width);
    QScrollBar* bar = verticalScrollBar();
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
        bar->setValue(bottom - viewport()->height() + 1);
    }
}

int MessageView::cellOfCharacter(int position) const {
    if (cells_.empty()) return -1;
    const auto after = std::upper_bound(cells_.begin(), cells_.end(), position,
                                        [](int p, const TextCell& c) { return p < c.first; });
    return std::max(0, static_cast<int>(after - cells_.begin()) - 1);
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
    relayout();
}

}  // namespace tavlo
