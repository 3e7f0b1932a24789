#include "dot_preview.h"

#include "twips.h"

#include <QPaintEvent>
#include <QPainter>

namespace tavlo {

DotPreview::DotPreview(QWidget* parent) : QWidget(parent) {
    fill_.fill(kDark.rgb());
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
                const QRect rect(QPoint(px(x, dpiX), px(y, dpiY)),
                                 QPoint(px(x + kDotTwips, dpiX) - 1, px(y + kDotTwips, dpiY) - 1));
                painter.fillRect(
                    rect, QColor::fromRgb(fill_[static_cast<size_t>(dotIndex(cell, row, column))]));
            }
        }
    }
}

}  // namespace tavlo
