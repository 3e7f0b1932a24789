#pragma once

#include <QImage>
#include <QPainter>
#include <QString>
#include <QSvgRenderer>

namespace tavlo {

// Draws an SVG drawing into a square picture of the given size on a transparent background.
// The committed PNGs come from here, and the test that keeps them in step with their SVGs uses
// the same function. A null image means the SVG could not be read.
inline QImage renderSvgSquare(const QString& svgPath, int size) {
    QSvgRenderer renderer(svgPath);
    if (!renderer.isValid()) return {};
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter);
    painter.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

}  // namespace tavlo
