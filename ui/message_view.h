#pragma once

#include "picture/message_picture.h"
#include "protocol/cell_list.h"

#include <QAbstractScrollArea>

#include <functional>
#include <vector>

namespace tavlo {

// The whole message as the sign will hold it: every stored cell at its real width, lit dots red
// and dark dots light green as in the preview, a gap at every cell boundary, a bar under each
// digit pair and under each flagged cell. Lines wrap at the view's width and scroll. Only the
// cells in sight are asked for their dots, so a long text costs no more to show than a short one.
class MessageView final : public QAbstractScrollArea {
    Q_OBJECT
  public:
    using CellFetch = std::function<PictureCell(int index)>;

    explicit MessageView(QWidget* parent = nullptr);

    // The cells to show; `fetch` gives one cell's dots and marks when it comes into sight.
    void setCells(std::vector<TextCell> cells, CellFetch fetch);

    int cellCount() const { return static_cast<int>(cells_.size()); }
    const TextCell& cell(int index) const { return cells_.at(static_cast<std::size_t>(index)); }
    // What cell `index` shows, asked now.
    PictureCell pictureCell(int index) const { return fetch_(index); }
    const MessageLayout& layout() const { return layout_; }
    // The picture of the rows now in sight (picture pixels, as drawMessage draws them).
    QImage visiblePicture() const;
    QRect visibleRegion() const;
    // Scrolls the least that brings the line of cell `index` into sight.
    void ensureCellVisible(int index);
    // The cell that carries the character at 0-based `position` of the text: the last cell when
    // the position lies past them, -1 when there is no cell.
    int cellOfCharacter(int position) const;
    // The cell under a point of the viewport, or -1.
    int cellAt(const QPoint& viewportPoint) const;
    // What hovering a cell tells: which characters it carries and where the sign stores it.
    QString cellToolTip(int index) const;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool viewportEvent(QEvent* event) override;

  private:
    void relayout();

    std::vector<TextCell> cells_;
    CellFetch fetch_;
    MessageLayout layout_;
};

}  // namespace tavlo
