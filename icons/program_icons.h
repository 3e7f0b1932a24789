#pragma once

#include <QIcon>
#include <QList>

namespace tavlo {

enum class Edition { Tavlo204, Tavlo203 };
enum class ArrowDirection { Left, Right };

// Sizes in which each program icon is shipped (":/icons/tavlo204-<size>.png").
const QList<int>& programIconSizes();

// The edition's icon in every shipped size, for QApplication::setWindowIcon: the window manager
// picks the size it draws, so small title-bar icons stay sharp.
QIcon programIcon(Edition edition);

// The 32 x 32 green arrow on a transparent background that the offset step buttons show.
QIcon arrowIcon(ArrowDirection direction);

}  // namespace tavlo
