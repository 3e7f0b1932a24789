#pragma once

#include "common/sign_geometry.h"

#include <QColor>
#include <QString>
#include <QWidget>

#include <array>

namespace tavlo {

// The preview picture box: six cells of 16 x 16 square dots, 100 x 100 twips each, laid edge to
// edge (dot (k, r, c) at x = 1600k + 100c, y = 100r twips). It holds the fill colour of every dot
// (the Shape1 array, index 256k + 16r + c) and paints them in one pass: no widget per dot.
class DotPreview final : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kCells = 6;
    // A preview cell is one full cell of the sign, square.
    static constexpr int kCellSide = kSignGeometry.cellHeight;
    static_assert(kSignGeometry.fullCellWidth == kCellSide);
    static constexpr int kDotsPerCell = kCellSide * kCellSide;
    static constexpr int kDots = kCells * kDotsPerCell;
    static constexpr int kDotTwips = 100;
    static inline const QColor kLit = QColor(255, 0, 0);
    static inline const QColor kDark = QColor(192, 255, 192);

    explicit DotPreview(QWidget* parent = nullptr);

    static constexpr int dotIndex(int cell, int row, int column) {
        return cell * kDotsPerCell + row * kCellSide + column;
    }

    // Makes the whole grid of dark dots; before this only the first dot of each cell exists.
    void buildGrid();
    bool gridBuilt() const { return built_; }

    // Shape1(index): the dot's fill colour.
    QColor Shape1(int index) const { return QColor::fromRgb(fill_.at(static_cast<size_t>(index))); }
    bool lit(int cell, int row, int column) const;
    bool cellDark(int cell) const;

    void darkenCell(int cell);
    void lightDot(int index);

    // A cell whose character will not reach the sign as it looks (the glyph pre-flight): framed,
    // with the reason in the tooltip. An empty reason clears the mark.
    void setCellFlag(int cell, const QString& reason);
    const QString& cellFlag(int cell) const { return flags_.at(static_cast<size_t>(cell)); }
    static inline const QColor kFlagFrame = QColor(0, 0, 192);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    std::array<QRgb, kDots> fill_;
    std::array<QString, kCells> flags_;
    bool built_ = false;
};

}  // namespace tavlo
