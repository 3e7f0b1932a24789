#pragma once

#include <QStringList>

class QFont;
class QWidget;

namespace tavlo {

// The windows are laid out in twips for fonts narrower than Linux's: a caption or field sized for
// them cuts its text. This pass keeps every control's place and gives it room for its text:
// a control whose text does not fit grows to the right, into free space up to the next control
// of its row or the edge of its container; a caption, label or field that still does not fit
// gets a smaller font (never below kSmallestPoints). A list's drop-down is made as wide as its
// widest entry. Run it after the controls are placed and their fonts set.
void giveTextsRoom(QWidget* window);

// Texts a control will show later, besides its present one, that must fit as well (the clock
// line with its widest weekday, the progress caption of the longest download).
void setWidestTexts(QWidget* control, const QStringList& texts);

// Whether `control` shows each of its texts whole with `font`.
bool textsFit(const QWidget* control, const QFont& font);

inline constexpr double kSmallestPoints = 7.0;

}  // namespace tavlo
