#include "message_panel.h"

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
#include <map>
#include <tuple>

namespace tavlo {

namespace {

const QColor kTooLong(0xFF, 0xB0, 0xB0);

}  // namespace

// The edition's glyphs, each character drawn once for as long as the glyph key stays: the view
// asks again for every cell it brings into sight. A glyph that cannot be made is shown dark, as
// the preview shows a cell it cannot draw.
class MessagePanel::Cache final : public GlyphSource {
  public:
    explicit Cache(GlyphSource& glyphs) : glyphs_(glyphs) {}

    void clear() {
        full_.clear();
        half_.clear();
    }
    void setReady(bool ready) { ready_ = ready; }

    bool isFullWidth(int ansiCode) const override { return glyphs_.isFullWidth(ansiCode); }
    ColumnGlyph fullCell(char32_t ch, int ansiCode) override {
        return cached(full_, ch, ansiCode, [&] { return glyphs_.fullCell(ch, ansiCode); });
    }
    HalfColumnGlyph halfCell(char32_t ch, int ansiCode) override {
        return cached(half_, ch, ansiCode, [&] { return glyphs_.halfCell(ch, ansiCode); });
    }

  private:
    template <typename Glyph, typename Draw>
    Glyph cached(std::map<std::pair<char32_t, int>, Glyph>& cache, char32_t ch, int code,
                 Draw&& draw) {
        const auto key = std::make_pair(ch, code);
        if (const auto it = cache.find(key); it != cache.end()) return it->second;
        Glyph glyph;
        glyph.fill(0xFF);
        if (ready_) {
            try {
                glyph = draw();
            } catch (...) {
                // Shown dark; the download reports the same failure when it is started.
            }
        }
        cache.emplace(key, glyph);
        return glyph;
    }

    GlyphSource& glyphs_;
    bool ready_ = true;
    std::map<std::pair<char32_t, int>, ColumnGlyph> full_;
    std::map<std::pair<char32_t, int>, HalfColumnGlyph> half_;
};

MessagePanel::MessagePanel(QPlainTextEdit* textBox, MessageSource source, QWidget* parent)
    : QGroupBox(kTitle, parent),
      textBox_(textBox),
      source_(std::move(source)),
      cache_(std::make_shared<Cache>(*source_.glyphs)),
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
    settle_->stop();
    const QString key = source_.glyphKey ? source_.glyphKey() : QString();
    if (key != glyphKey_) {
        cache_->clear();
        verdicts_.clear();
        glyphKey_ = key;
    }
    bool ready = true;
    try {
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
    markText(text, list.fitting < count ? list.fitting : -1);

    // The view keeps only the characters its cells carry, not a long text behind them.
    const QString carried = text.left(utf16Length(text, list.fitting));
    copy = std::make_shared<CopiedText>([carried] { return carried; });
    copy->start();
    QSet<int> marked = flagged_;
    if (source_.flagged) markFlaggedCharacters(carried, marked);
    const std::vector<TextCell> cells = list.cells;
    view_->setCells(
        std::move(list.cells), [copy, cells, cache = cache_, flagged = std::move(marked)](int i) {
            const TextCell& cell = cells[static_cast<std::size_t>(i)];
            PictureCell picture{cellGlyph(cell, *copy, *cache), cell.kind == CellKind::DigitPair};
            for (int k = 0; k < cell.characters; ++k)
                picture.flagged |= flagged.contains(cell.first + k);
            return picture;
        });
    // After an edit the cells around the text box's cursor come into sight.
    const std::pair<qsizetype, std::size_t> shown{text.size(), qHash(text)};
    if (shown != shownText_) {
        shownText_ = shown;
        view_->ensureCellVisible(
            view_->cellOfCharacter(textIndexAt(text, textBox_->textCursor().position())));
    }
}

void MessagePanel::markFlaggedCharacters(const QString& text, QSet<int>& marked) {
    // A character's verdict depends on the character and the glyphs alone, so each is asked
    // once for as long as the glyphs stay: typing a long text asks only for what is new. (Each
    // character is made with characterString, which keeps a U+FEFF that fromUcs4 would drop.)
    const QList<uint> characters = text.toUcs4();
    QString unknown;
    for (const uint c : characters) {
        const QString character = characterString(c);
        if (verdicts_.contains(character) || unknown.contains(character)) continue;
        unknown += character;
    }
    if (!unknown.isEmpty()) {
        QSet<QString> flagged;
        try {
            for (const FlaggedCharacter& f : source_.flagged(unknown)) flagged.insert(f.character);
        } catch (...) {
            // Typography that cannot be drawn: its cells are dark, and flagged by nothing.
        }
        for (const uint c : QString(unknown).toUcs4()) {
            const QString character = characterString(c);
            verdicts_.insert(character, flagged.contains(character));
        }
    }
    for (qsizetype i = 0; i < characters.size(); ++i) {
        const uint c = characters[i];
        if (verdicts_.value(characterString(c))) marked.insert(static_cast<int>(i));
    }
}

void MessagePanel::markText(const QString& text, int fitting) {
    const int from = fitting >= 0 ? textBoxPosition(text, fitting) : -1;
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
    place_ = fitted.place;
    margin_ = in.margin;
    least_ = QSize(in.leastWidth, in.leastHeight);
    setGeometry(fitted.panel);
    window_->resize(fitted.window);
}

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
    meter_->setGeometry(inset, meter.top(), meterWidth,
                        std::max(meter.height(), meter_->heightForWidth(meterWidth)));
    const int viewTop = meter_->geometry().bottom() + inset / 2;
    view_->setGeometry(inset, viewTop, width() - 2 * inset, height() - viewTop - inset);
}

namespace {

// How the text box counts what the download counts as one character: a CR LF pair is one
// position of the box and two characters; a character outside the BMP is two positions (its
// UTF-16 units) and one character.
struct Step {
    int units;       // UTF-16 units of the text
    int positions;   // positions of the text box
    int characters;  // characters of the download
};

Step stepAt(const QString& text, qsizetype i) {
    const bool crlf =
        text.at(i) == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == u'\n';
    if (crlf) return {2, 1, 2};
    const bool surrogates =
        text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
    if (surrogates) return {2, 2, 1};
    return {1, 1, 1};
}

}  // namespace

int textIndexAt(const QString& text, int position) {
    int index = 0;
    int p = 0;
    for (qsizetype i = 0; p < position && i < text.size();) {
        const Step step = stepAt(text, i);
        i += step.units;
        p += step.positions;
        index += step.characters;
    }
    return index;
}

int textBoxPosition(const QString& text, int index) {
    int position = 0;
    int c = 0;
    for (qsizetype i = 0; c < index && i < text.size();) {
        const Step step = stepAt(text, i);
        // A line break the store holds only half of is marked from the line's end.
        if (step.characters == 2 && c + 1 >= index) break;
        i += step.units;
        position += step.positions;
        c += step.characters;
    }
    return position;
}

int utf16Length(const QString& text, int characters) {
    qsizetype i = 0;
    for (int c = 0; c < characters && i < text.size(); ++c) {
        const bool surrogates =
            text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
        i += surrogates ? 2 : 1;
    }
    return static_cast<int>(i);
}

}  // namespace tavlo
