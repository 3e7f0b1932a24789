/*
 * Plays a sign in memory: an applied frame writes glyph bytes into the store, or sets the display
 * options or the clock, and yields a JSON record for the log. The map of written cells ties the
 * store to the drawing, which reads each cell back by address and size and tests it dot by dot.
 * Body lengths and field values are not checked again here, so frames should be ones the parser
 * has passed as good.
 */
#include "sign_model.h"

#include <QJsonArray>
#include <QPainter>
#include <cstdint>

namespace tavlo {

// What the senders read must be what the sign there is takes.
static_assert(kSignGeometry.storeEnd == SignModel::kStoreSize);
static_assert(kSignGeometry.cellHeight == SignModel::kCellHeight);

// A 0 bit is a lit dot, so filling the store with 0xFF starts the sign dark. Only the address of
// the geometry is kept.
SignModel::SignModel(const SignGeometry& geometry)
    : geometry_(&geometry), store_(static_cast<std::size_t>(geometry.storeEnd), 0xFF) {}

// Stops at the end of the store, so the result can be shorter than `size`; isLit() then reads the
// missing bytes as dark. The address must not be negative.
QByteArray SignModel::glyphAt(int address, int size) const {
    QByteArray out;
    for (int i = 0; i < size && address + i < geometry_->storeEnd; ++i) {
        out.append(static_cast<char>(store_[static_cast<std::size_t>(address + i)]));
    }
    return out;
}

QJsonObject SignModel::apply(const DecodedFrame& frame) {
    // Counts every frame handed in, even one whose command falls to the default branch.
    ++framesApplied_;
    QJsonObject log;
    const auto byte = [&](int i) { return static_cast<std::uint8_t>(frame.body[i]); };
    switch (frame.command) {
        case command::kDownload: {
            const int address = geometry_->addressFrom(byte(0), byte(1));
            const int size = static_cast<int>(frame.body.size()) - 2;
            for (int i = 0; i < size && address + i < geometry_->storeEnd; ++i) {
                store_[static_cast<std::size_t>(address + i)] = byte(2 + i);
            }
            // A second download to the same address replaces the size. Overlap is not resolved: a
            // half cell written at 16 after a full cell at 0 leaves both entries, though they
            // share 16 bytes of the store.
            cells_[address] = size;
            log[QStringLiteral("command")] = QStringLiteral("download");
            log[QStringLiteral("address")] = address;
            log[QStringLiteral("cell")] = size == geometry_->fullCellBytes()
                                              ? QStringLiteral("full")
                                              : QStringLiteral("half");
            log[QStringLiteral("glyph")] = QString::fromLatin1(frame.body.mid(2).toHex(' '));
            break;
        }
        case command::kDisplaySettings:
            speed_ = byte(1);
            clockShown_ = byte(2) == 0x02;
            settingsReceived_ = true;
            log[QStringLiteral("command")] = QStringLiteral("display-settings");
            log[QStringLiteral("speed")] = speed_;
            log[QStringLiteral("clockShown")] = clockShown_;
            break;
        case command::kClockSet:
            // The six date and time bytes are BCD, so 0x24 in the first gives 2024; the weekday is
            // taken as it stands.
            clock_ = SignDateTime{
                2000 + fromBcd(byte(0)), fromBcd(byte(1)), fromBcd(byte(2)), fromBcd(byte(3)),
                fromBcd(byte(4)),        fromBcd(byte(5)), byte(6)};
            clockReceived_ = true;
            log[QStringLiteral("command")] = QStringLiteral("clock-set");
            log[QStringLiteral("clock")] = QStringLiteral("%1-%2-%3 %4:%5:%6")
                                               .arg(clock_.year)
                                               .arg(clock_.month, 2, 10, QLatin1Char('0'))
                                               .arg(clock_.day, 2, 10, QLatin1Char('0'))
                                               .arg(clock_.hour, 2, 10, QLatin1Char('0'))
                                               .arg(clock_.minute, 2, 10, QLatin1Char('0'))
                                               .arg(clock_.second, 2, 10, QLatin1Char('0'));
            log[QStringLiteral("weekday")] = clock_.weekday;
            break;
        default:
            break;
    }
    log[QStringLiteral("frame")] = QString::fromLatin1(frame.raw.toHex(' '));
    return log;
}

bool SignModel::isLit(const QByteArray& glyph, int row, int column, int cellHeight) {
    // The sign's own reading of a cell, kept apart from the encoders it checks: a column takes
    // whole bytes (two for a 16-dot cell), the upper eight rows first, the top row in the high
    // bit, and 0 for a lit dot.
    const int bytesPerColumn = (cellHeight + 7) / 8;
    // Row 10 of column 3 in a 16-dot cell: two bytes a column give index 2 * 3 + 1 = 7, and the
    // mask is 0x80 >> 2 = 0x20.
    const int index = bytesPerColumn * column + row / 8;
    // Must come before the read below; a dot outside the cell or past the bytes given counts as
    // dark.
    if (row < 0 || column < 0 || row >= cellHeight || index >= glyph.size()) return false;
    const auto byte = static_cast<std::uint8_t>(glyph.at(index));
    return (byte & (0x80 >> (row % 8))) == 0;
}

QImage SignModel::drawStore(int scale, int cellsPerLine) const {
    const int height = geometry_->cellHeight;
    const int bytesPerColumn = (height + 7) / 8;
    const int lineDots = geometry_->fullCellWidth * cellsPerLine;
    // Lay the cells out left to right at the width their bytes make, a line of dark dots between
    // two lines, wrapping at the line's width.
    struct Placed {
        int address, size, x, y;
    };
    std::vector<Placed> placed;
    int x = 0, y = 0;
    // The map iterates by address, so cells are placed in that order whatever order they arrived
    // in.
    for (const auto& [address, size] : cells_) {
        const int width = size / bytesPerColumn;
        // A cell is never split across lines. With 256 dots a line, a 16-dot cell at x = 248 would
        // reach 264, so it moves to the next line, and y grows by 17 for 16-dot cells.
        if (x + width > lineDots) {
            x = 0;
            y += height + 1;
        }
        placed.push_back({address, size, x, y});
        x += width;
    }
    // y is the top of the last line, so with no cells written the image is still one blank line
    // high.
    const int heightDots = y + height;
    QImage image(lineDots * scale, heightDots * scale, QImage::Format_RGB32);
    image.fill(QColor(20, 20, 20));
    QPainter p(&image);
    for (const Placed& cell : placed) {
        const QByteArray glyph = glyphAt(cell.address, cell.size);
        for (int c = 0; c < cell.size / bytesPerColumn; ++c) {
            for (int r = 0; r < height; ++r) {
                const QColor colour =
                    isLit(glyph, r, c, height) ? QColor(255, 0, 0) : QColor(60, 20, 20);
                // One pixel less than the scale leaves a dark gap between dots, so `scale` has to
                // be at least 2 for any dot to show.
                p.fillRect((cell.x + c) * scale, (cell.y + r) * scale, scale - 1, scale - 1,
                           colour);
            }
        }
    }
    return image;
}

QString SignModel::summary() const {
    QStringList lines;
    lines << QStringLiteral("frames applied: %1").arg(framesApplied_);
    // Speed 0 and a hidden clock are also the starting values, so the flag, not the values, tells
    // whether settings ever came.
    if (settingsReceived_) {
        lines << QStringLiteral("speed: %1, clock display: %2")
                     .arg(speed_)
                     .arg(clockShown_ ? "on" : "off");
    } else {
        lines << QStringLiteral("speed and clock display: not set");
    }
    if (clockReceived_) {
        lines << QStringLiteral("clock: %1-%2-%3 %4:%5:%6, weekday %7")
                     .arg(clock_.year)
                     .arg(clock_.month, 2, 10, QLatin1Char('0'))
                     .arg(clock_.day, 2, 10, QLatin1Char('0'))
                     .arg(clock_.hour, 2, 10, QLatin1Char('0'))
                     .arg(clock_.minute, 2, 10, QLatin1Char('0'))
                     .arg(clock_.second, 2, 10, QLatin1Char('0'))
                     .arg(clock_.weekday);
    } else {
        lines << QStringLiteral("clock: not set");
    }
    // Adds up the cell sizes, so bytes shared by overlapping cells count once for each cell.
    int bytes = 0;
    for (const auto& [address, size] : cells_) bytes += size;
    lines << QStringLiteral("glyph cells stored: %1 (%2 bytes)").arg(cells_.size()).arg(bytes);
    return lines.join(QLatin1Char('\n'));
}

}  // namespace tavlo
