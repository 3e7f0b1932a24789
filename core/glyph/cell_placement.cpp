#include "cell_placement.h"

#include "cell_encoding.h"
#include "code_page.h"

#include <QFontMetrics>
#include <QHash>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <utility>

namespace tavlo {

namespace {

constexpr int kCellRows = 16;
// Above this height the probe is measured from the font's glyph boxes, not drawn.
constexpr int kLargestDrawnProbe = 96;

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

// Draws the probe in lines of a few hundred characters and finds the inked rows of each.
InkRows drawnInk(const QFont& font, const QString& probe) {
    const QFontMetrics fm(font);
    const int band = 3 * std::max(fm.height(), 16);
    const int baseline = band / 2 + fm.ascent() / 2;
    InkRows ink;
    constexpr int kChunk = 256;
    for (qsizetype start = 0; start < probe.size(); start += kChunk) {
        const QString line = probe.mid(start, kChunk);
        const int width = fm.horizontalAdvance(line) + 2 * band;
        QImage image(width, band, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter p(&image);
            p.setFont(font);
            p.setPen(Qt::black);
            p.drawText(band, baseline, line);
        }
        for (int y = 0; y < band; ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            if (std::any_of(row, row + width,
                            [](QRgb px) { return (px & 0xFFFFFF) != 0xFFFFFF; })) {
                widen(ink, y - baseline, y - baseline);
            }
        }
    }
    return ink;
}

InkRows measuredInk(const QFont& font, const QString& probe) {
    const QFontMetrics fm(font);
    const QRect box = fm.tightBoundingRect(probe.left(512));
    if (box.isEmpty()) return {};
    return {true, box.top(), box.bottom()};
}

int placementOf(const QFont& font, bool wide) {
    const QFontMetrics fm(font);
    const QString& probe = wide ? wideProbe() : narrowProbe();
    const InkRows ink =
        fm.height() > kLargestDrawnProbe ? measuredInk(font, probe) : drawnInk(font, probe);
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
    const int margin = 2 * std::max(fm.height(), 16);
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

// A half cell keeps 8 columns: the ink starts in column 0 or later and, where it would pass
// column 7, moves left as far as column 0 allows.
int halfCellLeft(const QFont& font, char32_t ch) {
    static QHash<QString, std::pair<int, int>> known;
    const QString key = font.key() + QLatin1Char('|') + characterString(ch);
    auto it = known.constFind(key);
    if (it == known.cend()) it = known.insert(key, drawnColumns(font, ch));
    const auto [first, last] = *it;
    if (last < first) return 0;
    constexpr int kHalfCellColumns = 8;
    const int left = first < 0 ? -first : 0;
    if (left + last < kHalfCellColumns) return left;
    return std::max(kHalfCellColumns - 1 - last, -first);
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
    if (!isFullWidth204(ansiCode(ch))) return halfCellLeft(font, ch);
    const QFontMetrics fm(font);
    // leftBearing takes one QChar; beyond the Basic Multilingual Plane the ink's box tells it.
    const int bearing = QChar::requiresSurrogates(ch)
                            ? fm.boundingRect(characterString(ch)).left()
                            : fm.leftBearing(QChar(static_cast<char16_t>(ch)));
    return bearing < 0 ? -bearing : 0;
}

int cellBaseline(const QFont& font, char32_t first) {
    // A font's placement is a property of the font, like its ascent: measured once, then kept.
    static QHash<QString, int> known;
    const bool wide = placedAsWide(first);
    const QString key = font.key() + (wide ? QStringLiteral("|wide") : QStringLiteral("|narrow"));
    const auto it = known.constFind(key);
    if (it != known.cend()) return *it;
    const int baseline = placementOf(font, wide);
    known.insert(key, baseline);
    return baseline;
}

}  // namespace tavlo
