#pragma once

#include "flag_verdicts.h"
#include "glyph/glyph_preflight.h"
#include "protocol/store_meter.h"
#include "text_positions.h"
#include "window_fit.h"

#include <QGroupBox>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>
#include <utility>

class QLabel;
class QPlainTextEdit;
class QTimer;

namespace tavlo {

class CachedGlyphSource;
class GlyphSource;
class MessageView;

// What the panel shows a text with: the edition's glyph source and the window's controls.
struct MessageSource {
    // The text as a download reads it.
    std::function<QString()> text;
    // Whether ASCII digits go two to a cell now.
    std::function<bool()> digitPairs;
    // The edition's glyphs, drawn or read as a download does.
    std::unique_ptr<GlyphSource> glyphs;
    // Changes whenever the glyphs would come out differently (font, size, offsets, style): the
    // panel then draws its cells afresh.
    std::function<QString()> glyphKey;
    // The characters of a text that will not show as typed (the glyph pre-flight); their cells
    // are marked. May be empty: nothing is marked then but what setFlagged names.
    std::function<QList<FlaggedCharacter>(const QString& text)> flagged;
};

// Below a window's controls: the whole message as the sign will hold it (every cell, from the
// same walk as the download) and a meter of how much of the sign's store it takes. A text too
// long for the store turns the meter red and marks the text box from the first character the
// download would refuse. Follows every change a short moment after it, so typing never waits.
class MessagePanel final : public QGroupBox {
    Q_OBJECT
  public:
    static inline const QString kTitle = QStringLiteral("整条信息预览 Whole message");
    // How long the panel waits after a change before it follows: typing stays fluent.
    static constexpr int kSettleMs = 60;
    // The least the panel takes of a small screen: its meter and one line of cells.
    static constexpr int kLeastHeightTwips = 1400;
    // The least width it takes beside the controls: its meter and a line of eight cells.
    static constexpr int kLeastWidthTwips = 4000;

    MessagePanel(QPlainTextEdit* textBox, MessageSource source, QWidget* parent);
    ~MessagePanel() override;

    // The heading names the message file the text came from; an empty name shows the bare title.
    void setMessageName(const QString& name);

    // A change of the text or the controls: the panel follows shortly.
    void schedule();
    // True while a change waits to be followed.
    bool pending() const;
    // Follows now (tests, and a change that must show at once).
    void refreshNow();
    // Characters to mark (0-based positions in the text), e.g. those a glyph check flags.
    void setFlagged(QSet<int> positions);

    MessageView* view() const { return view_; }
    QLabel* meter() const { return meter_; }
    const StoreFigures& figures() const { return figures_; }
    // The text box position from which the text is marked as too long, or -1.
    int markedFrom() const { return markedFrom_; }

    // Places the panel with the window's controls and makes the window hold both: `left`,
    // `width` and the height it would like under the controls, in twips like the window's own
    // controls. Call it once the controls are placed, the window at their size. On a screen too
    // small for that the panel gives way first (window_fit.h): it takes less height, or stands
    // beside the controls; a window made larger gives it all the room.
    void attach(QWidget* window, int leftTwips, int widthTwips, int heightTwips);
    // Fits the window to its screen again with the frame its window manager draws.
    void fit(const QMargins& frame);
    // Under the controls or beside them.
    PanelPlace place() const { return place_; }

  protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void markText(const QString& text, int fitting);

    QPlainTextEdit* textBox_;
    QWidget* window_ = nullptr;
    QSize controls_;
    QRect designed_;
    PanelPlace place_ = PanelPlace::Below;
    QSize least_;
    int margin_ = 0;
    MessageSource source_;
    std::shared_ptr<CachedGlyphSource> cache_;
    QString glyphKey_;
    std::pair<qsizetype, std::size_t> shownText_{-1, 0};  // the last text's size and hash
    bool glyphsReady_ = true;
    QSet<int> flagged_;
    FlagVerdicts verdicts_;
    StoreFigures figures_;
    int markedFrom_ = -1;
    QLabel* meter_;
    MessageView* view_;
    QTimer* settle_;
};

}  // namespace tavlo
