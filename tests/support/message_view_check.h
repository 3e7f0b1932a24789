#pragma once

#include "message_panel.h"
#include "message_view.h"
#include "picture/message_picture.h"
#include "sign_model.h"

#include <QImage>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <map>

namespace tavlo::test {

// Lets the panel follow the last change, however long a loaded machine takes to get there.
inline bool panelFollowed(const MessagePanel& panel) {
    return QTest::qWaitFor([&] { return !panel.pending(); }, 10000);
}

// The whole-message view against what the sign stores: the same cells at the same addresses and
// sizes, the same glyph bytes, and a picture whose every dot is lit exactly where the stored
// bytes say so. The view's own paint is that picture.
inline void expectViewShowsStore(const MessageView& view, const SignModel& sign) {
    std::map<int, int> shown;
    for (int i = 0; i < view.cellCount(); ++i) shown[view.cell(i).address] = view.cell(i).bytes();
    ASSERT_EQ(shown, sign.cells());

    const MessageLayout& layout = view.layout();
    const QImage picture = drawMessage(layout, QRect(QPoint(0, 0), layout.size()),
                                       [&view](int i) { return view.pictureCell(i); });
    const int s = layout.geometry.scale;
    for (int i = 0; i < view.cellCount(); ++i) {
        const TextCell& cell = view.cell(i);
        const QByteArray stored = sign.glyphAt(cell.address, cell.bytes());
        const StoredGlyph glyph = view.pictureCell(i).glyph;
        EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(glyph.bytes.data()), glyph.size), stored)
            << "cell " << i;
        const QRect place = layout.cells[static_cast<std::size_t>(i)];
        EXPECT_EQ(place.width(), cell.widthDots() * s) << "cell " << i;
        int wrong = 0;
        for (int r = 0; r < 16; ++r) {
            for (int c = 0; c < cell.widthDots(); ++c) {
                const int expected = SignModel::isLit(stored, r, c) ? kLitDot : kDarkDot;
                wrong += picture.pixelIndex(place.left() + c * s, place.top() + r * s) != expected;
            }
        }
        EXPECT_EQ(wrong, 0) << "cell " << i;
    }

    // What the window paints is what the picture holds, for the rows in sight.
    const QImage painted = view.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage expected = view.visiblePicture().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(painted.size(), expected.size());
    EXPECT_TRUE(painted == expected);
}

}  // namespace tavlo::test
