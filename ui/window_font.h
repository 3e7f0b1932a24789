#pragma once

#include <QFont>

namespace tavlo {

// The windows' own typeface, "宋体" (GB2312), at the given size in points. Where the system lacks
// it, the font substitutes set at start-up stand in.
inline QFont songFont(qreal points = 10.5) {
    QFont font(QStringLiteral("宋体"));
    font.setPointSizeF(points);
    return font;
}

}  // namespace tavlo
