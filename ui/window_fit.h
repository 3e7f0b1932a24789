#pragma once

#include <QMargins>
#include <QRect>

#include <functional>

class QWidget;

namespace tavlo {

// What fitting a window with its whole-message panel to the screen depends on, in the window's
// pixels.
struct WindowFitInput {
    QSize controls;     // the window's own controls: its size without the panel
    QRect available;    // the part of the screen windows may take (no taskbar, no dock)
    QMargins frame;     // the window manager's frame: title bar and borders
    int margin = 0;     // between the panel and the window's edges
    int panelLeft = 0;  // under the controls: the panel's left edge and width
    int panelWidth = 0;
    int panelTop = 0;      // beside the controls: the panel's top, level with their first frame
    int wantedHeight = 0;  // under the controls, when there is room
    int leastHeight = 0;   // the meter and one line of cells
    int leastWidth = 0;    // beside the controls: the meter and a line of a few cells
};

enum class PanelPlace { Below, Beside };

struct WindowFit {
    PanelPlace place = PanelPlace::Below;
    QRect panel;   // in the window
    QSize window;  // the window without its frame
};

// The panel gives way so that the window with its frame stays on the screen: under the controls
// when it fits there at its least height (as tall as it wants or as the room allows); else beside
// them, as tall as the controls, when it fits there at its least width (a wide laptop screen at
// 125 %); else under them at its least height (a screen smaller than the controls themselves).
WindowFit fitWindow(const WindowFitInput& in);

// Where a window's frame of `frameSize` goes: centred on the available area, then moved the least
// that brings it inside, its top-left corner last, so that the title bar with its buttons stays
// on the screen whatever else does not.
QPoint framePlace(const QSize& frameSize, const QRect& available);

// The frame a window is given before the window manager says what it draws: a title bar of 555
// twips (37 pixels at 96 dpi, as tall as the tallest common desktop's) and borders of 120 twips
// (8 pixels, Windows' resize borders).
QMargins frameAllowance(const QWidget& window);

// The margins of the frame around `window` as the window manager has drawn it; null while it
// has drawn none (yet).
QMargins drawnFrame(const QWidget& window);

// Calls `framed` once, as soon as the window manager has framed `window` and said with which
// margins. Never where the platform draws no frames (offscreen).
void whenFramed(QWidget* window, std::function<void(const QMargins& frame)> framed);

// The part of the window's screen it may take, in its pixels; where the screen's scale is
// fractional, a pixel less on each side, which rounding to the screen's own pixels may take.
QRect availableArea(const QWidget& window);

// Moves `window` so that its frame lies in its screen's available area, as framePlace says.
void placeOnScreen(QWidget* window, const QMargins& frame);

}  // namespace tavlo
