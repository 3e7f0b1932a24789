/*
 * Draws a character at four times the cell size, thins its strokes to centre lines, maps those
 * onto the 16 x 16 cell and widens the vertical ones. The constructor measures sample characters
 * once to find the pen position; full() then draws every glyph from that same position, so
 * characters keep their places relative to each other. full() changes no member.
 */
#include "even_stroke_font.h"

#include "font_source.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <vector>

namespace tavlo::mkfont {

namespace {

constexpr int kScale = 4;
constexpr int kCell = 16;
constexpr int kBig = kCell * kScale;

// Characters whose ink spans the height and width hanzi use.
const QString kSamples = QStringLiteral("中国圖龘靈幫鬱囗田啊");

// A grid of dots, 1 = ink.
struct Grid {
    int size;
    std::vector<std::uint8_t> dots;
    explicit Grid(int n) : size(n), dots(static_cast<std::size_t>(n * n), 0) {}
    // Outside the grid reads as blank, so the neighbour tests here need no edge cases. set() has
    // no such check: its callers must stay inside.
    std::uint8_t at(int x, int y) const {
        if (x < 0 || y < 0 || x >= size || y >= size) return 0;
        return dots[static_cast<std::size_t>(y * size + x)];
    }
    void set(int x, int y, std::uint8_t v) { dots[static_cast<std::size_t>(y * size + x)] = v; }
};

// Zhang and Suen's thinning: peels the outer dots of every stroke until 1-dot lines remain,
// keeping their ends and connections.
void thin(Grid& g) {
    bool changed = true;
    while (changed) {
        changed = false;
        // The first pass takes dots from the right and bottom sides and top left corners, the
        // second from the opposite ones. Taking both sides at once could wipe out a stroke two
        // dots wide.
        for (int pass = 0; pass < 2; ++pass) {
            std::vector<std::pair<int, int>> clear;
            for (int y = 0; y < g.size; ++y) {
                for (int x = 0; x < g.size; ++x) {
                    if (!g.at(x, y)) continue;
                    // Neighbours clockwise from the top.
                    const int p[8] = {g.at(x, y - 1),     g.at(x + 1, y - 1), g.at(x + 1, y),
                                      g.at(x + 1, y + 1), g.at(x, y + 1),     g.at(x - 1, y + 1),
                                      g.at(x - 1, y),     g.at(x - 1, y - 1)};
                    int inked = 0, rises = 0;
                    for (int i = 0; i < 8; ++i) {
                        inked += p[i];
                        // Counts the steps from blank to ink around the ring. Exactly one means
                        // the inked neighbours form a single run, so clearing the dot cannot split
                        // the stroke. With only neighbours 2, 3 and 4 inked, inked is 3 and rises
                        // is 1.
                        rises += !p[i] && p[(i + 1) % 8];
                    }
                    // Fewer than 2 neighbours is a stroke's end or a lone dot, which must stay;
                    // more than 6 lies inside the ink.
                    if (inked < 2 || inked > 6 || rises != 1) continue;
                    const bool first = pass == 0
                                           ? !(p[0] && p[2] && p[4]) && !(p[2] && p[4] && p[6])
                                           : !(p[0] && p[2] && p[6]) && !(p[0] && p[4] && p[6]);
                    if (first) clear.emplace_back(x, y);
                }
            }
            // Cleared only after the whole scan, so that each dot is judged on the same picture
            // and not on the scan order.
            for (const auto& [x, y] : clear) g.set(x, y, 0);
            changed = changed || !clear.empty();
        }
    }
}

}  // namespace

EvenStrokeFont::EvenStrokeFont(const QString& familyOrFile) {
    font_ = QFont(drawableFamily(familyOrFile));
    font_.setPixelSize(kBig);
    // Without font merging a missing glyph is not borrowed from another family, whose strokes
    // would not match.
    font_.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::NoFontMerging));
    font_.setHintingPreference(QFont::PreferNoHinting);
    raw_ = QRawFont::fromFont(font_);

    // Where the pen goes: the samples' ink centred in the cell, as the other designs do.
    constexpr int kRoom = 3 * kBig;
    // The canvas is three cells a side with the pen one cell in and the baseline two cells down,
    // which leaves room for ink that reaches outside the cell.
    constexpr int kPen = kBig;
    QImage canvas(kRoom, kRoom, QImage::Format_RGB32);
    int top = kRoom, bottom = -1, left = kRoom, right = -1;
    for (const char32_t ch : kSamples.toUcs4()) {
        if (!raw_.supportsCharacter(ch)) continue;
        canvas.fill(Qt::white);
        {
            QPainter p(&canvas);
            p.setFont(font_);
            p.setPen(Qt::black);
            p.drawText(QPointF(kPen, 2 * kPen), QString::fromUcs4(&ch, 1));
        }
        for (int y = 0; y < kRoom; ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(canvas.constScanLine(y));
            for (int x = 0; x < kRoom; ++x) {
                if ((line[x] & 0xFFFFFF) == 0xFFFFFF) continue;
                top = std::min(top, y);
                bottom = std::max(bottom, y);
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    // No sample left any ink: penX_ stays 0 and the baseline becomes 64 * 13 / 16 = 52.
    if (bottom < 0) {
        baseline_ = kBig * 13 / 16;
        return;
    }
    // Ink from column 70 to 129 is 60 wide and leaves a margin of 2, so penX_ = 64 - 70 + 2 = -4.
    // Ink larger than the cell gets margin 0 and is cut at the right or bottom.
    penX_ = kPen - left + std::max(0, (kBig - (right - left + 1)) / 2);
    baseline_ = 2 * kPen - top + std::max(0, (kBig - (bottom - top + 1)) / 2);
}

std::optional<RowBitmap> EvenStrokeFont::full(char32_t ch) const {
    if (!raw_.supportsCharacter(ch)) return std::nullopt;
    QImage canvas(kBig, kBig, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    {
        QPainter p(&canvas);
        p.setFont(font_);
        p.setPen(Qt::black);
        p.drawText(QPointF(penX_, baseline_), QString::fromUcs4(&ch, 1));
    }
    Grid big(kBig);
    for (int y = 0; y < kBig; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(canvas.constScanLine(y));
        for (int x = 0; x < kBig; ++x) big.set(x, y, (line[x] & 0xFFFFFF) != 0xFFFFFF);
    }
    thin(big);
    // A dot of the cell is ink when a centre line crosses its square.
    Grid cell(kCell);
    // Columns 4 to 7 of the big grid all fall in column 1 of the cell; one centre dot among the 16
    // of a square is enough.
    for (int y = 0; y < kBig; ++y)
        for (int x = 0; x < kBig; ++x)
            if (big.at(x, y)) cell.set(x / kScale, y / kScale, 1);
    // Vertical strokes two dots wide, where that leaves a free dot before the next stroke.
    Grid bold = cell;
    for (int y = 0; y < kCell; ++y) {
        for (int x = 0; x + 1 < kCell; ++x) {
            const bool vertical = cell.at(x, y) && (cell.at(x, y - 1) || cell.at(x, y + 1));
            // Tests read cell, not bold, so an added dot never counts as a stroke itself. Strokes
            // in columns 3 and 5 stay as they are; with columns 3 and 6, column 4 is filled and 5
            // stays blank.
            if (vertical && !cell.at(x + 1, y) && !cell.at(x + 2, y)) bold.set(x + 1, y, 1);
        }
    }
    RowBitmap rows{};
    for (int r = 0; r < kCell; ++r)
        for (int c = 0; c < kCell; ++c)
            if (bold.at(c, r)) rows.set(r, c);
    return rows;
}

}  // namespace tavlo::mkfont
