/*
 * Turns a message's cells into a picture in two steps: layoutMessage fixes the place of every
 * cell, then drawMessage paints whichever rectangle of the whole is asked for, fetching glyphs
 * through cellAt. Places are in coordinates of the whole picture, so the drawing subtracts the
 * region's corner before it touches the image. saveMessagePng builds on this to draw one band at a
 * time and hand it to an IndexedPngStream, top to bottom.
 */
#include "picture/message_picture.h"

#include "picture/png_stream.h"

#include <cstring>

namespace tavlo {

std::pair<int, int> MessageLayout::cellsInRows(int top, int bottom) const {
    if (lineStarts.empty() || bottom < top) return {0, 0};
    const int pitch = geometry.linePitch();
    const int lines = static_cast<int>(lineStarts.size());
    const int firstLine = std::clamp(top / pitch, 0, lines);
    const int lastLine = std::clamp(bottom / pitch + 1, 0, lines);
    const int count = static_cast<int>(cells.size());
    // A line index past the last line stands for the end of the cells, so rows below the message
    // give an empty range.
    const int first = firstLine < lines ? lineStarts[static_cast<std::size_t>(firstLine)] : count;
    const int last = lastLine < lines ? lineStarts[static_cast<std::size_t>(lastLine)] : count;
    return {first, std::max(first, last)};
}

MessageLayout layoutMessage(const std::vector<TextCell>& cells, const MessageGeometry& geometry,
                            int lineWidth) {
    MessageLayout layout;
    layout.geometry = geometry;
    const int s = geometry.scale;
    int x = 0;
    int y = 0;
    layout.cells.reserve(cells.size());
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const int w = cells[i].widthDots() * s;
        // x already includes the gap after the previous cell. With full cells of 64 and gaps of 2,
        // a line width of 130 takes a second cell at 66 (66 + 64 = 130) and wraps the third. The
        // first cell is placed however narrow the line is.
        if (i == 0) {
            layout.lineStarts.push_back(0);
        } else if (x + w > lineWidth) {
            x = 0;
            y += geometry.linePitch();
            layout.lineStarts.push_back(static_cast<int>(i));
        }
        layout.cells.emplace_back(x, y, w, geometry.cellHeight());
        layout.width = std::max(layout.width, x + w);
        x += w + geometry.gap();
    }
    const int lines = std::max<int>(1, static_cast<int>(layout.lineStarts.size()));
    layout.height = lines * geometry.linePitch() - geometry.gap();
    // An empty message still measures one line by one full cell, because the PNG stream refuses an
    // empty size.
    if (cells.empty()) layout.width = geometry.fullCellWidth();
    return layout;
}

// The order must match PictureColour, since pixels store positions in this list.
QVector<QRgb> messagePalette() {
    // The dots in the preview's colours: lit red, dark light green.
    return {qRgb(112, 112, 112), qRgb(192, 255, 192), qRgb(255, 0, 0), qRgb(0, 0, 255),
            qRgb(255, 140, 0)};
}

namespace {

// Fills the pixels of `rect` (picture pixels) that lie in `region` with `colour`.
void fillClipped(QImage& image, const QRect& region, const QRect& rect, std::uint8_t colour) {
    const QRect clipped = rect.intersected(region);
    if (clipped.isEmpty()) return;
    for (int y = clipped.top(); y <= clipped.bottom(); ++y) {
        std::uint8_t* line = image.scanLine(y - region.top());
        std::memset(line + (clipped.left() - region.left()), colour,
                    static_cast<std::size_t>(clipped.width()));
    }
}

void drawCell(QImage& image, const QRect& region, const QRect& place, const PictureCell& cell,
              const MessageGeometry& geometry) {
    const int s = geometry.scale;
    const int columns = place.width() / s;
    const int rows = place.height() / s;
    // Empty when only the mark strip reaches into the region; the loop below then skips every row
    // of dots.
    const QRect dots = place.intersected(region);
    // One row of dots as pixels, then copied to the `s` picture rows it covers.
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(place.width()));
    for (int r = 0; r < rows; ++r) {
        const int top = place.top() + r * s;
        if (top + s <= dots.top() || top > dots.bottom()) continue;
        for (int c = 0; c < columns; ++c) {
            const std::uint8_t colour = storedDotLit(cell.glyph, r, c) ? kLitDot : kDarkDot;
            std::memset(pixels.data() + c * s, colour, static_cast<std::size_t>(s));
        }
        for (int y = std::max(top, dots.top()); y <= std::min(top + s - 1, dots.bottom()); ++y) {
            std::memcpy(image.scanLine(y - region.top()) + (dots.left() - region.left()),
                        pixels.data() + (dots.left() - place.left()),
                        static_cast<std::size_t>(dots.width()));
        }
    }
    const QRect strip(place.left(), place.bottom() + 1, place.width(), geometry.markHeight());
    // A flag takes the whole strip, so a flagged digit pair does not show its two bars.
    if (cell.flagged) {
        fillClipped(image, region, strip, kFlagMark);
    } else if (cell.pair) {
        // Two bars, one under each digit.
        const int half = place.width() / 2;
        // Left out on both sides of the middle: a cell 64 wide with a gap of 2 gets bars over
        // 0..29 and 34..63.
        const int notch = geometry.gap();
        fillClipped(image, region, QRect(strip.left(), strip.top(), half - notch, strip.height()),
                    kPairMark);
        fillClipped(image, region,
                    QRect(strip.left() + half + notch, strip.top(), half - notch, strip.height()),
                    kPairMark);
    }
}

}  // namespace

QImage drawMessage(const MessageLayout& layout, const QRect& region,
                   const std::function<PictureCell(int index)>& cellAt) {
    QImage image(region.size(), QImage::Format_Indexed8);
    if (image.isNull()) return image;
    image.setColorTable(messagePalette());
    image.fill(kGapColour);
    const auto [first, last] = layout.cellsInRows(region.top(), region.bottom());
    for (int i = first; i < last; ++i) {
        const QRect& place = layout.cells[static_cast<std::size_t>(i)];
        const QRect withMark = place.adjusted(0, 0, 0, layout.geometry.markHeight());
        // cellsInRows picks whole lines; cells beside the region are dropped here, before cellAt
        // is called for them.
        if (!withMark.intersects(region)) continue;
        drawCell(image, region, place, cellAt(i), layout.geometry);
    }
    return image;
}

std::optional<SystemErrorText> saveMessagePng(const QString& path, const MessageLayout& layout,
                                              const std::function<PictureCell(int index)>& cellAt) {
    IndexedPngStream png(path, layout.size(), messagePalette());
    // Sixteen lines a band: a few hundred kilobytes at any scale.
    constexpr int kLinesPerBand = 16;
    // A whole number of line pitches, so no line is split between bands and cellAt is asked once
    // for each cell. Forty lines make bands of 16, 16 and 8.
    const int band = kLinesPerBand * layout.geometry.linePitch();
    for (int top = 0; top < layout.height; top += band) {
        const QRect region(0, top, layout.width, std::min(band, layout.height - top));
        if (!png.write(drawMessage(layout, region, cellAt))) break;
    }
    return png.finish();
}

}  // namespace tavlo
