/*
 * Works out where a window, its message panel and its frame go on the screen. fitWindow and
 * framePlace are plain arithmetic on sizes passed in; the other functions read a live window and
 * its screen. The frame's margins come either from frameAllowance, as an estimate, or from
 * whenFramed, which watches the window's events until drawnFrame reports something. placeOnScreen
 * combines such margins with the available area and moves the window.
 */
#include "window_fit.h"

#include "twips.h"

#include <QEvent>
#include <QPointer>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace tavlo {

WindowFit fitWindow(const WindowFitInput& in) {
    const int usableWidth = in.available.width() - in.frame.left() - in.frame.right();
    const int usableHeight = in.available.height() - in.frame.top() - in.frame.bottom();
    const int roomBelow = usableHeight - in.controls.height() - in.margin;
    const int roomBeside = std::min(usableWidth - in.controls.width() - in.margin, in.panelWidth);

    WindowFit fit;
    // With 42 pixels below and a least height of 100, the panel goes beside if its least width
    // fits. A usable width of 1284, controls of 900 and a margin of 10 leave it 374, or panelWidth
    // if that is less.
    if (roomBelow < in.leastHeight && roomBeside >= in.leastWidth) {
        fit.place = PanelPlace::Beside;
        const int height = std::max(in.leastHeight, in.controls.height() - in.panelTop - in.margin);
        fit.panel = QRect(in.controls.width(), in.panelTop, roomBeside, height);
        // QRect::right() and bottom() name the last pixel inside, hence the + 1.
        fit.window = QSize(fit.panel.right() + 1 + in.margin,
                           std::max(in.controls.height(), fit.panel.bottom() + 1 + in.margin));
        return fit;
    }
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp
    // requires. For least 100 and wanted 300, room of 42 gives 100, 250 gives 250 and 500 gives
    // 300.
    const int height =
        std::clamp(roomBelow, in.leastHeight, std::max(in.leastHeight, in.wantedHeight));
    fit.panel = QRect(in.panelLeft, in.controls.height(), in.panelWidth, height);
    // Under the controls it lies within their width, as the window's own controls do.
    fit.window = QSize(in.controls.width(), fit.panel.bottom() + 1 + in.margin);
    return fit;
}

QPoint framePlace(const QSize& frameSize, const QRect& available) {
    QRect frame(QPoint(0, 0), frameSize);
    frame.moveCenter(available.center());
    // Right and bottom edges first, then the top-left corner: where the frame is larger than the
    // area, its title bar is what stays.
    if (frame.right() > available.right()) frame.moveRight(available.right());
    if (frame.bottom() > available.bottom()) frame.moveBottom(available.bottom());
    if (frame.left() < available.left()) frame.moveLeft(available.left());
    if (frame.top() < available.top()) frame.moveTop(available.top());
    return frame.topLeft();
}

QMargins frameAllowance(const QWidget& window) {
    const int border = twipsToPixels(120, window.logicalDpiX());
    return {border, twipsToPixels(555, window.logicalDpiY()), border,
            twipsToPixels(120, window.logicalDpiY())};
}

QMargins drawnFrame(const QWidget& window) {
    // Without a frame both rectangles are equal and all margins are 0, which FrameWatch takes as
    // not framed yet.
    const QRect frame = window.frameGeometry();
    const QRect inner = window.geometry();
    return {inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
            frame.bottom() - inner.bottom()};
}

namespace {

// Waits on the window's moves for the first one after which its frame is known.
class FrameWatch final : public QObject {
  public:
    // The window owns the watch, so a window destroyed before it is framed takes the watch with it
    // and the callback is not called.
    FrameWatch(QWidget* window, std::function<void(const QMargins&)> framed)
        : QObject(window), window_(window), framed_(std::move(framed)) {
        window->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The frame becomes known with the move the window manager's framing makes, or at the
        // latest when the framed window is first painted or activated.
        const QEvent::Type type = event->type();
        if (watched == window_ && (type == QEvent::Move || type == QEvent::Resize ||
                                   type == QEvent::Paint || type == QEvent::WindowActivate)) {
            const QMargins margins = drawnFrame(*window_);
            if (!margins.isNull()) {
                // The filter goes before the callback runs, so moves or resizes made there do not
                // come back here. The callback is moved to a local, and deleteLater() is used
                // because this object is still handling the event.
                window_->removeEventFilter(this);
                const auto framed = std::move(framed_);
                deleteLater();
                framed(margins);
            }
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    QPointer<QWidget> window_;
    std::function<void(const QMargins&)> framed_;
};

}  // namespace

void whenFramed(QWidget* window, std::function<void(const QMargins& frame)> framed) {
    new FrameWatch(window, std::move(framed));
}

QRect availableArea(const QWidget& window) {
    const QScreen* screen = window.screen();
    if (!screen) return {};
    const QRect area = screen->availableGeometry();
    const qreal scale = screen->devicePixelRatio();
    // At a scale of 1.25, an area of 1536 by 824 at (0, 0) becomes 1534 by 822 at (1, 1).
    return scale == std::floor(scale) ? area : area.adjusted(1, 1, -1, -1);
}

void placeOnScreen(QWidget* window, const QMargins& frame) {
    const QRect area = availableArea(*window);
    // Without a screen the area is empty and the window stays where it is.
    if (area.isEmpty()) return;
    // size() leaves the frame out, while move() sets the frame's top-left corner, so the frame is
    // added for the calculation.
    const QPoint at = framePlace(window->size().grownBy(frame), area);
    window->move(at);
}

}  // namespace tavlo
