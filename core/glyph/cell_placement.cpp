#include "glyph/cell_placement.h"

#include "glyph/cell_encoding.h"
#include "glyph/code_page.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <map>
#include <optional>
#include <utility>

namespace tavlo {

namespace {

constexpr int kCellRows = kSignGeometry.cellHeight;
// Above this height the probe is measured from the font's glyph boxes, not drawn.
constexpr int kLargestDrawnProbe = 96;
// Characters drawn in one slice of a survey: about 10 ms for the slowest font here.
constexpr qsizetype kSliceCharacters = 256;

QString gb2312Hanzi() {
    QByteArray bytes;
    for (int lead = 0xB0; lead <= 0xF7; ++lead) {
        for (int trail = 0xA1; trail <= 0xFE; ++trail) {
            if (lead == 0xD7 && trail >= 0xFA) continue;  // the five empty places of row 55
            bytes.append(static_cast<char>(lead));
            bytes.append(static_cast<char>(trail));
        }
    }
    return fromCodePage(bytes);
}

const QString& wideProbe() {
    static const QString probe = gb2312Hanzi();
    return probe;
}

// Every printable ASCII character: brackets, quotes and the backquote reach higher than letters.
const QString& narrowProbe() {
    static const QString probe = [] {
        QString ascii;
        for (char16_t c = u'!'; c <= u'~'; ++c) ascii += QChar(c);
        return ascii;
    }();
    return probe;
}

struct InkRows {
    bool any = false;
    int top = 0;     // first inked row, relative to the baseline (negative above it)
    int bottom = 0;  // last inked row
};

void widen(InkRows& ink, int top, int bottom) {
    if (!ink.any) {
        ink = {true, top, bottom};
        return;
    }
    ink.top = std::min(ink.top, top);
    ink.bottom = std::max(ink.bottom, bottom);
}

// Draws `chars` in one line and widens `ink` by the rows they ink.
void drawnInk(const QFont& font, const QString& chars, InkRows& ink) {
    const QFontMetrics fm(font);
    const int band = 3 * std::max(fm.height(), kCellRows);
    const int baseline = band / 2 + fm.ascent() / 2;
    const int width = fm.horizontalAdvance(chars) + 2 * band;
    QImage image(width, band, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        p.setFont(font);
        p.setPen(Qt::black);
        p.drawText(band, baseline, chars);
    }
    for (int y = 0; y < band; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        if (std::any_of(row, row + width, [](QRgb px) { return (px & 0xFFFFFF) != 0xFFFFFF; })) {
            widen(ink, y - baseline, y - baseline);
        }
    }
}

InkRows measuredInk(const QFont& font, const QString& probe) {
    const QFontMetrics fm(font);
    const QRect box = fm.tightBoundingRect(probe.left(512));
    if (box.isEmpty()) return {};
    return {true, box.top(), box.bottom()};
}

int baselineFor(const QFont& font, const InkRows& ink) {
    const QFontMetrics fm(font);
    if (!ink.any) return fm.ascent();
    const int lowest = -ink.top;                     // a baseline this low keeps the top inside
    const int highest = kCellRows - 1 - ink.bottom;  // a baseline this high keeps the bottom inside
    if (lowest > highest) return lowest;
    return std::clamp(fm.ascent(), lowest, highest);
}

// The first and last inked columns of `ch` drawn at x = 0, as the font really draws it: an
// outline's box can be a column wider than its pixels.
std::pair<int, int> drawnColumns(const QFont& font, char32_t ch) {
    const QFontMetrics fm(font);
    const int margin = 2 * std::max(fm.height(), kCellRows);
    QImage image(2 * margin + std::max(fm.horizontalAdvance(characterString(ch)), 0), 2 * margin,
                 QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        p.setFont(font);
        p.setPen(Qt::black);
        p.drawText(margin, margin, characterString(ch));
    }
    int first = image.width();
    int last = -1;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if ((row[x] & 0xFFFFFF) == 0xFFFFFF) continue;
            first = std::min(first, x);
            last = std::max(last, x);
        }
    }
    if (last < 0) return {0, -1};
    return {first - margin, last - margin};
}

// A half cell keeps its columns (8 on the sign there is): the ink starts in column 0 or later
// and, where it would pass the last of them, moves left as far as column 0 allows.
int halfCellLeft(const QFont& font, char32_t ch) {
    static QHash<QString, std::pair<int, int>> known;
    const QString key = font.key() + QLatin1Char('|') + characterString(ch);
    auto it = known.constFind(key);
    if (it == known.cend()) it = known.insert(key, drawnColumns(font, ch));
    const auto [first, last] = *it;
    if (last < first) return 0;
    constexpr int kHalfCellColumns = kSignGeometry.halfCellWidth;
    const int left = first < 0 ? -first : 0;
    if (left + last < kHalfCellColumns) return left;
    return std::max(kHalfCellColumns - 1 - last, -first);
}

// One font's survey for one kind of character: the probe drawn a slice at a time. The first
// slice is a sample spread over the whole probe, so that the placement it gives is already that
// of the whole for the fonts measured here; the slices after it draw the probe in order.
struct Survey {
    QFont font;
    bool wide = false;
    InkRows ink;
    qsizetype next = -1;  // start of the next in-order slice; -1 before the sample
    bool done = false;
    std::optional<int> handedOut;  // the placement a caller got before the survey ended
};

QString sampleOf(const QString& probe) {
    QString sample;
    const qsizetype step = std::max<qsizetype>(1, probe.size() / kSliceCharacters);
    for (qsizetype i = 0; i < probe.size(); i += step) sample += probe.at(i);
    return sample;
}

// Draws the next slice; true when the survey has ended.
bool surveySlice(Survey& survey) {
    if (survey.done) return true;
    const QString& probe = survey.wide ? wideProbe() : narrowProbe();
    if (QFontMetrics(survey.font).height() > kLargestDrawnProbe) {
        survey.ink = measuredInk(survey.font, probe);
        survey.next = probe.size();
    } else if (survey.next < 0) {
        const bool whole = probe.size() <= kSliceCharacters;
        drawnInk(survey.font, whole ? probe : sampleOf(probe), survey.ink);
        survey.next = whole ? probe.size() : 0;
    } else {
        drawnInk(survey.font, probe.mid(survey.next, kSliceCharacters), survey.ink);
        survey.next += kSliceCharacters;
    }
    survey.done = survey.next >= probe.size();
    return survey.done;
}

QString keyOf(const QFont& font, bool wide) {
    return font.key() + (wide ? QStringLiteral("|wide") : QStringLiteral("|narrow"));
}

bool& inBackground() {
    static bool on = false;
    return on;
}

// A font's placement is a property of the font, like its ascent: measured once, then kept.
// A map, so that a survey stays where it is while a window's redraw starts another.
std::map<QString, Survey>& surveys() {
    static std::map<QString, Survey> all;
    return all;
}

Survey& surveyOf(const QFont& font, bool wide) {
    Survey& survey = surveys()[keyOf(font, wide)];
    if (survey.next < 0 && !survey.ink.any) {
        survey.font = font;
        survey.wide = wide;
    }
    return survey;
}

// Tells the windows when a placement that was handed out before its survey ended has changed.
void ended(Survey& survey) {
    const bool changed =
        survey.handedOut && *survey.handedOut != baselineFor(survey.font, survey.ink);
    survey.handedOut.reset();
    if (changed) emit PlacementSurveys::instance().placementChanged();
}

void finish(Survey& survey, const std::function<void()>& between) {
    while (!surveySlice(survey)) {
        if (between) between();
    }
    ended(survey);
}

// The next slice of the first survey still open, one per turn of the event loop.
void scheduleBackgroundSlice() {
    static bool scheduled = false;
    if (scheduled || !QCoreApplication::instance()) return;
    scheduled = true;
    QTimer::singleShot(0, &PlacementSurveys::instance(), [] {
        scheduled = false;
        for (auto& [key, survey] : surveys()) {
            if (survey.done) continue;
            if (surveySlice(survey)) ended(survey);
            scheduleBackgroundSlice();
            return;
        }
    });
}

// The painter's font for `font`, as the canvas draws with it.
QFont paintedFont(const QFont& font) {
    QImage canvas(kSignGeometry.fullCellWidth, kCellRows, QImage::Format_RGB32);
    QPainter p(&canvas);
    p.setFont(font);
    return p.font();
}

}  // namespace

bool placedAsWide(char32_t ch) {
    switch (QChar::script(ch)) {
        case QChar::Script_Han:
        case QChar::Script_Hangul:
        case QChar::Script_Hiragana:
        case QChar::Script_Katakana:
        case QChar::Script_Bopomofo:
            return true;
        default:
            return ansiCode(ch) < 0;
    }
}

int cellLeft(const QFont& font, char32_t ch) {
    if (!isDoubleByteOrQuestionMark(ansiCode(ch))) return halfCellLeft(font, ch);
    const QFontMetrics fm(font);
    // leftBearing takes one QChar; beyond the Basic Multilingual Plane the ink's box tells it.
    const int bearing = QChar::requiresSurrogates(ch)
                            ? fm.boundingRect(characterString(ch)).left()
                            : fm.leftBearing(QChar(static_cast<char16_t>(ch)));
    return bearing < 0 ? -bearing : 0;
}

int cellBaseline(const QFont& font, char32_t first) {
    Survey& survey = surveyOf(font, placedAsWide(first));
    if (!survey.done) {
        if (inBackground()) {
            // The sample now; the rest while the window waits for its user.
            if (survey.next < 0) surveySlice(survey);
            if (!survey.done) {
                survey.handedOut = baselineFor(survey.font, survey.ink);
                scheduleBackgroundSlice();
                return *survey.handedOut;
            }
        } else {
            finish(survey, {});
        }
    }
    return baselineFor(survey.font, survey.ink);
}

PlacementSurveys& PlacementSurveys::instance() {
    static PlacementSurveys surveys;
    return surveys;
}

void surveyPlacementInBackground(bool on) {
    inBackground() = on;
}

bool placementSettled(const QFont& font) {
    const QFont painted = paintedFont(font);
    const std::map<QString, Survey>& all = surveys();
    for (const bool wide : {false, true}) {
        const auto it = all.find(keyOf(painted, wide));
        if (it == all.cend() || !it->second.done) return false;
    }
    return true;
}

void settlePlacement(const QFont& font, const std::function<void()>& between) {
    const QFont painted = paintedFont(font);
    for (const bool wide : {false, true}) finish(surveyOf(painted, wide), between);
}

}  // namespace tavlo
