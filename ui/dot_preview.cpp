/*
 * Keeps the picture as one flat array of dot colours, which is also the only record of what is
 * lit: the queries compare a stored colour with kLit or kDark. The methods that change a dot, a
 * cell or a flag write their state and call update(), and paintEvent later draws everything afresh
 * from it. The array is filled with dark dots from the start, so buildGrid() chiefly decides
 * whether more than the top left dot of each cell is painted.
 */
#include "dot_preview.h"

#include "twips.h"

#include <QPaintEvent>
#include <QPainter>
#include <QStringList>

namespace tavlo {

DotPreview::DotPreview(QWidget* parent) : QWidget(parent) {
    fill_.fill(kDark.rgb());
    // Before the grid is built most of the widget stays unpainted, so Qt has to go on clearing the
    // background.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void DotPreview::buildGrid() {
    fill_.fill(kDark.rgb());
    built_ = true;
    update();
}

bool DotPreview::lit(int cell, int row, int column) const {
    return fill_.at(static_cast<size_t>(dotIndex(cell, row, column))) == kLit.rgb();
}

bool DotPreview::cellDark(int cell) const {
    for (int i = 0; i < kDotsPerCell; ++i) {
        if (fill_.at(static_cast<size_t>(cell * kDotsPerCell + i)) != kDark.rgb()) return false;
    }
    return true;
}

// The cell must be 0 to 5; cell 2 resets the dots 512 to 767.
void DotPreview::darkenCell(int cell) {
    const size_t first = static_cast<size_t>(cell * kDotsPerCell);
    std::fill(fill_.begin() + static_cast<std::ptrdiff_t>(first),
              fill_.begin() + static_cast<std::ptrdiff_t>(first + kDotsPerCell), kDark.rgb());
    update();
}

void DotPreview::lightDot(int index) {
    fill_.at(static_cast<size_t>(index)) = kLit.rgb();
    update();
}

void DotPreview::setCellFlag(int cell, const QString& reason) {
    QString& flag = flags_.at(static_cast<size_t>(cell));
    // The same reason again costs neither a new tooltip nor a repaint.
    if (flag == reason) return;
    flag = reason;
    QStringList tips;
    // The tooltip is rebuilt from all the flags, numbered from 1: flags on cells 0 and 3 give the
    // lines "1: ..." and "4: ...". With no flag left it becomes empty.
    for (int k = 0; k < kCells; ++k) {
        if (!flags_.at(static_cast<size_t>(k)).isEmpty())
            tips << QStringLiteral("%1: %2").arg(k + 1).arg(flags_.at(static_cast<size_t>(k)));
    }
    setToolTip(tips.join(QLatin1Char('\n')));
    update();
}

void DotPreview::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const qreal dpiX = logicalDpiX();
    const qreal dpiY = logicalDpiY();
    // Both edges of a dot from twips, so neighbouring dots meet without gaps or overlaps.
    auto px = [](int twips, qreal dpi) { return twipsToPixels(twips, dpi); };
    for (int cell = 0; cell < kCells; ++cell) {
        for (int row = 0; row < kCellSide; ++row) {
            for (int column = 0; column < kCellSide; ++column) {
                if (!built_ && (row != 0 || column != 0)) continue;
                const int x = cell * kCellSide * kDotTwips + column * kDotTwips;
                const int y = row * kDotTwips;
                // QRect counts its bottom right corner as inside, hence the - 1: at 96 dpi an edge
                // at 300 twips is pixel 20, so one dot ends at 19 and the next starts at 20.
                const QRect rect(QPoint(px(x, dpiX), px(y, dpiY)),
                                 QPoint(px(x + kDotTwips, dpiX) - 1, px(y + kDotTwips, dpiY) - 1));
                painter.fillRect(
                    rect, QColor::fromRgb(fill_[static_cast<size_t>(dotIndex(cell, row, column))]));
            }
        }
        if (flags_.at(static_cast<size_t>(cell)).isEmpty()) continue;
        const int left = cell * kCellSide * kDotTwips;
        const int side = kCellSide * kDotTwips;
        const QRect frame(QPoint(px(left, dpiX), 0),
                          QPoint(px(left + side, dpiX) - 1, px(side, dpiY) - 1));
        painter.setPen(QPen(kFlagFrame, 2));
        painter.setBrush(Qt::NoBrush);
        // The pen is 2 wide and reaches one pixel to either side of its path. Drawn in by one, the
        // frame stays within its cell, where the next cell's dots, painted later, do not cover it.
        painter.drawRect(frame.adjusted(1, 1, -1, -1));
    }
}

}  // namespace tavlo
