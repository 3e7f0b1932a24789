#pragma once

#include <QRect>
#include <QWidget>
#include <QtMath>

namespace tavlo {

// Window places and sizes are laid out in twips, 1440 to the inch at the screen's logical
// resolution, so the windows keep their proportions on any screen.
inline int twipsToPixels(int twips, qreal logicalDpi) {
    return qRound(twips * logicalDpi / 1440.0);
}

inline QSize twipsSize(const QWidget& widget, int width, int height) {
    return {twipsToPixels(width, widget.logicalDpiX()),
            twipsToPixels(height, widget.logicalDpiY())};
}

inline QRect twipsRect(const QWidget& widget, int left, int top, int width, int height) {
    return {
        QPoint(twipsToPixels(left, widget.logicalDpiX()), twipsToPixels(top, widget.logicalDpiY())),
        twipsSize(widget, width, height)};
}

// Places `widget` inside its parent; left, top, width, height in twips.
inline void placeTwips(QWidget* widget, int left, int top, int width, int height) {
    widget->setGeometry(twipsRect(*widget, left, top, width, height));
}

}  // namespace tavlo
