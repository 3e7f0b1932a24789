#pragma once

#include "common/system_error_text.h"

#include "protocol/cell_list.h"

#include <QImage>
#include <QRect>
#include <QVector>

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

namespace tavlo {

// How big a message picture draws its dots, and what lies between them, for the cells of the
// sign model `sign` (a value that lives as long as the program).
struct MessageGeometry {
    int scale = 4;  // pixels a dot
    const SignGeometry* sign = &kSignGeometry;

    // Between two cells and between two lines: the cell boundaries.
    int gap() const { return std::max(1, scale / 2); }
    // The strip under each cell that marks a digit pair or a flagged character.
    int markHeight() const { return std::max(2, scale / 2); }
    int cellHeight() const { return sign->cellHeight * scale; }
    int fullCellWidth() const { return sign->fullCellWidth * scale; }
    int linePitch() const { return cellHeight() + markHeight() + gap(); }
    // A line of `cells` full cells, their gaps between them.
    int lineWidthForFullCells(int cells) const { return cells * (fullCellWidth() + gap()) - gap(); }
};

// Where the cells of a message lie: left to right at their real widths (a half or a full cell of
// the model), a line wrapping before the cell that would pass its width.
struct MessageLayout {
    MessageGeometry geometry;
    std::vector<QRect> cells;     // the dots of each cell, in picture pixels
    std::vector<int> lineStarts;  // the index of the first cell of each line
    int width = 0;
    int height = 0;
    QSize size() const { return {width, height}; }
    // The cells whose line meets the rows top..bottom: [first, last).
    std::pair<int, int> cellsInRows(int top, int bottom) const;
};
MessageLayout layoutMessage(const std::vector<TextCell>& cells, const MessageGeometry& geometry,
                            int lineWidth);

// What one cell shows: its stored dots and its marks.
struct PictureCell {
    StoredGlyph glyph;
    bool pair = false;     // a digit pair: the strip under it is split at its middle
    bool flagged = false;  // holds a character marked for the user's attention
};

// The picture's colours, by palette index: an indexed picture of five colours.
enum PictureColour : std::uint8_t { kGapColour, kDarkDot, kLitDot, kPairMark, kFlagMark };
QVector<QRgb> messagePalette();

// The part `region` (picture pixels) of the message picture, as an 8-bit indexed image of the
// region's size. `cellAt` is asked only for the cells that meet the region.
QImage drawMessage(const MessageLayout& layout, const QRect& region,
                   const std::function<PictureCell(int index)>& cellAt);

// The whole picture as a palette PNG, drawn and written a band of lines at a time. Nothing when
// it was saved; the system's reason when the file could not be written (an old file is then
// unchanged and nothing is left of the new one).
std::optional<SystemErrorText> saveMessagePng(const QString& path, const MessageLayout& layout,
                                              const std::function<PictureCell(int index)>& cellAt);

}  // namespace tavlo
