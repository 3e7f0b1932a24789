/*
 * Keeps the preview, the store meter and the too-long mark in the text box in step with the
 * window. Changes reach schedule, whose timer ends in refreshNow; that reads the text once, walks
 * it into cells and feeds all three from the same walk. Glyphs and flag verdicts are cached
 * between refreshes and dropped when the glyph key or the readiness of the glyphs changes.
 * Separately, attach and fit place the panel, and an event filter on the window lets it grow and
 * shrink with later resizes.
 */
#include "message_panel.h"

#include "cached_glyph_source.h"
#include "glyph/code_page.h"
#include "glyph/glyph_source.h"
#include "message_view.h"
#include "protocol/cell_list.h"
#include "protocol/download_walk.h"
#include "twips.h"
#include "window_fit.h"

#include <QEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTimer>

#include <algorithm>
#include <tuple>

namespace tavlo {

namespace {

const QColor kTooLong(0xFF, 0xB0, 0xB0);

}  // namespace

// cache_ is built from *source_.glyphs, so the source must bring glyphs, and source_ must stay
// declared before cache_ in the class. The parameter `source` is already moved from by then.
MessagePanel::MessagePanel(QPlainTextEdit* textBox, MessageSource source, QWidget* parent)
    : QGroupBox(kTitle, parent),
      textBox_(textBox),
      source_(std::move(source)),
      cache_(std::make_shared<CachedGlyphSource>(*source_.glyphs)),
      meter_(new QLabel(this)),
      view_(new MessageView(this)),
      settle_(new QTimer(this)) {
    setObjectName(QStringLiteral("MessagePanel"));
    meter_->setObjectName(QStringLiteral("StoreMeter"));
    meter_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Beside the controls the panel is narrower than its meter's lines: they wrap.
    meter_->setWordWrap(true);
    settle_->setSingleShot(true);
    settle_->setInterval(kSettleMs);
    connect(settle_, &QTimer::timeout, this, &MessagePanel::refreshNow);
}

MessagePanel::~MessagePanel() = default;

void MessagePanel::setMessageName(const QString& name) {
    setTitle(name.isEmpty() ? kTitle : kTitle + QStringLiteral(" — ") + name);
}

void MessagePanel::schedule() {
    // Starting a running timer begins the wait anew, so a burst of keystrokes ends in a single
    // refresh, kSettleMs after the last one.
    settle_->start();
}

bool MessagePanel::pending() const {
    return settle_->isActive();
}

void MessagePanel::setFlagged(QSet<int> positions) {
    flagged_ = std::move(positions);
    refreshNow();
}

void MessagePanel::refreshNow() {
    // A direct call also covers a change that is still waiting, so the timer must not fire for it
    // again.
    settle_->stop();
    const QString key = source_.glyphKey ? source_.glyphKey() : QString();
    if (key != glyphKey_) {
        cache_->clear();
        verdicts_.clear();
        glyphKey_ = key;
    }
    bool ready = true;
    try {
        // Whatever checkReady throws only counts as not ready here: the panel still lays out the
        // cells and the meter.
        source_.glyphs->checkReady();
    } catch (...) {
        ready = false;
    }
    // Cells drawn while the glyphs could not be made are dark: draw them again once they can.
    if (ready != glyphsReady_) {
        cache_->clear();
        verdicts_.clear();
    }
    glyphsReady_ = ready;
    cache_->setReady(ready);

    const QString text = source_.text ? source_.text() : QString();
    auto copy = std::make_shared<CopiedText>([text] { return text; });
    const int count = copy->start();
    const bool pairs = source_.digitPairs && source_.digitPairs();
    CellList list = cellList(*copy, count, *cache_, pairs);

    figures_ = storeFigures(list);
    const StoreMeterText words = storeMeterText(figures_);
    meter_->setText(words.chinese + QLatin1Char('\n') + words.english);
    meter_->setStyleSheet(figures_.fits() ? QString() : QStringLiteral("color: #E00000;"));
    // With 300 characters of which 250 fit, the mark starts at character 250; -1 means that all
    // fit and clears an old mark.
    markText(text, list.fitting < count ? list.fitting : -1);

    // The view keeps only the characters its cells carry, not a long text behind them.
    const QString carried = text.left(utf16Length(text, list.fitting));
    copy = std::make_shared<CopiedText>([carried] { return carried; });
    copy->start();
    // A copy, so that verdicts on this text do not pile up in flagged_, which belongs to
    // setFlagged.
    QSet<int> marked = flagged_;
    if (source_.flagged) marked.unite(verdicts_.flaggedCharacters(carried, source_.flagged));
    // Copied before list.cells is moved into the view: the fetch function looks cells up by index
    // long after this method has returned, so it must own what it reads.
    const std::vector<TextCell> cells = list.cells;
    view_->setCells(
        std::move(list.cells), [copy, cells, cache = cache_, flagged = std::move(marked)](int i) {
            const TextCell& cell = cells[static_cast<std::size_t>(i)];
            PictureCell picture{cellGlyph(cell, *copy, *cache), cell.kind == CellKind::DigitPair};
            // One flagged character marks the whole cell: a digit pair starting at 4 is marked
            // when 4 or 5 is flagged.
            for (int k = 0; k < cell.characters; ++k)
                picture.flagged |= flagged.contains(cell.first + k);
            return picture;
        });
    // After an edit the cells around the text box's cursor come into sight.
    const std::pair<qsizetype, std::size_t> shown{text.size(), qHash(text)};
    // Only a changed text scrolls the view; a refresh for a new font or flag leaves the user's
    // scroll position alone. The initial size of -1 makes the first refresh count as a change.
    if (shown != shownText_) {
        shownText_ = shown;
        view_->ensureCellVisible(
            view_->cellOfCharacter(textIndexAt(text, textBox_->textCursor().position())));
    }
}

void MessagePanel::markText(const QString& text, int fitting) {
    const int from = fitting >= 0 ? textBoxPosition(text, fitting) : -1;
    // With no mark before and none now, the text box is left alone. An existing mark is set again
    // on every refresh, since its end moves with the text.
    if (from < 0 && markedFrom_ < 0) return;
    markedFrom_ = from;
    QList<QTextEdit::ExtraSelection> marks;
    if (from >= 0) {
        QTextEdit::ExtraSelection mark;
        mark.cursor = QTextCursor(textBox_->document());
        mark.cursor.setPosition(from);
        mark.cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        mark.format.setBackground(kTooLong);
        marks << mark;
    }
    textBox_->setExtraSelections(marks);
}

void MessagePanel::attach(QWidget* window, int leftTwips, int widthTwips, int heightTwips) {
    window_ = window;
    // Taken before fit enlarges the window. Later calls of fit start again from this size, so the
    // window does not grow a little more each time.
    controls_ = window->size();
    const QRect place = twipsRect(*window, leftTwips, 0, widthTwips, heightTwips);
    designed_ = place;
    fit(frameAllowance(*window));
    // A window made larger gives the panel the room.
    window->installEventFilter(this);
}

void MessagePanel::fit(const QMargins& frame) {
    if (!window_) return;
    WindowFitInput in;
    in.controls = controls_;
    const QRect area = availableArea(*window_);
    // Without a screen nothing limits the window: the panel takes what it would like.
    in.available = area.isEmpty() ? QRect(0, 0, 1 << 15, 1 << 15) : area;
    in.frame = frame;
    in.margin = twipsToPixels(120, window_->logicalDpiY());
    in.panelLeft = designed_.left();
    in.panelWidth = designed_.width();
    in.panelTop = twipsToPixels(120, window_->logicalDpiY());
    in.wantedHeight = designed_.height();
    in.leastHeight = twipsToPixels(kLeastHeightTwips, window_->logicalDpiY());
    in.leastWidth = twipsToPixels(kLeastWidthTwips, window_->logicalDpiX());
    const WindowFit fitted = fitWindow(in);
    // Stored before the window is resized below, because the resize event reaches eventFilter,
    // which reads these three.
    place_ = fitted.place;
    margin_ = in.margin;
    least_ = QSize(in.leastWidth, in.leastHeight);
    setGeometry(fitted.panel);
    window_->resize(fitted.window);
}

// Follows the window's size within the least sizes: in a window 900 high with the panel's top at
// 600 and a margin of 8, the height becomes 292. The width follows only when the panel stands
// beside the controls.
bool MessagePanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window_ && event->type() == QEvent::Resize) {
        const QRect g = geometry();
        const int height = std::max(least_.height(), window_->height() - g.top() - margin_);
        const int width = place_ == PanelPlace::Beside
                              ? std::max(least_.width(), window_->width() - g.left() - margin_)
                              : g.width();
        resize(width, height);
    }
    return QGroupBox::eventFilter(watched, event);
}

void MessagePanel::resizeEvent(QResizeEvent* event) {
    QGroupBox::resizeEvent(event);
    const QRect meter = twipsRect(*this, 120, 260, 0, 500);
    const int inset = meter.left();
    const int meterWidth = width() - 2 * inset;
    // The 500 twips are a minimum: wrapped lines may need more in a narrow panel, and the view
    // below starts where the meter really ends.
    meter_->setGeometry(inset, meter.top(), meterWidth,
                        std::max(meter.height(), meter_->heightForWidth(meterWidth)));
    const int viewTop = meter_->geometry().bottom() + inset / 2;
    view_->setGeometry(inset, viewTop, width() - 2 * inset, height() - viewTop - inset);
}

}  // namespace tavlo
