#include "rendered_font.h"

#include "font_source.h"

#include <QImage>
#include <QPainter>

#include <algorithm>

namespace tavlo::mkfont {

namespace {

constexpr int kPixelSize = 16;

// Characters whose ink spans the height a class of glyphs uses: tall hanzi with full boxes,
// Latin capitals, ascenders and descenders.
const QString kFullSamples = QStringLiteral("中国圖龘靈幫鬱囗田啊");
const QString kHalfSamples = QStringLiteral("AQgjpy|_^[]()0");

}  // namespace

RenderedFont::RenderedFont(const QString& familyOrFile) {
    font_ = QFont(drawableFamily(familyOrFile));
    font_.setPixelSize(kPixelSize);
    // Dots only, and only this font's own glyphs.
    font_.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::NoFontMerging));
    // Hinting snaps thin strokes away at this size (the top of 国 vanishes); unhinted outlines
    // keep every stroke.
    font_.setHintingPreference(QFont::PreferNoHinting);
    raw_ = QRawFont::fromFont(font_);
    fullAt_ = place(kFullSamples, 16);
    halfAt_ = place(kHalfSamples, 8);
}

RenderedFont::Placement RenderedFont::place(const QString& samples, int width) const {
    // Draw the samples on a roomy canvas with a known pen position and measure their ink.
    constexpr int kRoom = 48;
    constexpr int kPenX = 16;
    constexpr int kBaseline = 32;
    QImage canvas(kRoom, kRoom, QImage::Format_RGB32);
    int top = kRoom, bottom = -1, left = kRoom, right = -1;
    for (const char32_t ch : samples.toUcs4()) {
        if (!raw_.supportsCharacter(ch)) continue;
        canvas.fill(Qt::white);
        {
            QPainter p(&canvas);
            p.setFont(font_);
            p.setPen(Qt::black);
            p.drawText(QPointF(kPenX, kBaseline), QString::fromUcs4(&ch, 1));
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
    if (bottom < 0) return {0, raw_.isValid() ? static_cast<int>(raw_.ascent()) : 13};
    // Centre the samples' ink in the cell; ink taller or wider than the cell keeps its top and
    // left edges.
    const int inkHeight = bottom - top + 1;
    const int inkWidth = right - left + 1;
    const int cellTop = std::max(0, (16 - inkHeight) / 2);
    const int cellLeft = std::max(0, (width - inkWidth) / 2);
    return {kPenX - left + cellLeft, kBaseline - top + cellTop};
}

template <int Width>
DotRows<Width> RenderedFont::draw(char32_t ch, Placement at) const {
    QImage canvas(16, 16, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    {
        QPainter p(&canvas);
        p.setFont(font_);
        p.setPen(Qt::black);
        p.drawText(QPointF(at.x, at.baseline), QString::fromUcs4(&ch, 1));
    }
    DotRows<Width> rows;
    for (int r = 0; r < DotRows<Width>::kRows; ++r) {
        const auto* line = reinterpret_cast<const QRgb*>(canvas.constScanLine(r));
        for (int c = 0; c < Width; ++c) {
            if ((line[c] & 0xFFFFFF) != 0xFFFFFF) rows.set(r, c);
        }
    }
    return rows;
}

std::optional<RowBitmap> RenderedFont::full(char32_t ch) const {
    if (!raw_.supportsCharacter(ch)) return std::nullopt;
    return draw<16>(ch, fullAt_);
}

std::optional<HalfRowBitmap> RenderedFont::half(char32_t ch) const {
    if (!raw_.supportsCharacter(ch)) return std::nullopt;
    return draw<8>(ch, halfAt_);
}

}  // namespace tavlo::mkfont
