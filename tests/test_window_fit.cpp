// How a window with its whole-message panel fits a screen: the panel gives way first (less
// height, then beside the controls), and the frame is placed so that its title bar stays on the
// screen. The windows' own numbers at the screens their users have.
#include "window_fit.h"

#include <gtest/gtest.h>

using namespace tavlo;

namespace {

// Tavlo204's controls (10065 x 7920 twips) and panel (120, 9855 x 2300 twips) at a resolution,
// with margins of 120 twips and the least sizes of the panel.
WindowFitInput tavlo204(double dpi, QRect available, QMargins frame) {
    const auto px = [dpi](int twips) { return qRound(twips * dpi / 1440.0); };
    WindowFitInput in;
    in.controls = QSize(px(10065), px(7920));
    in.available = available;
    in.frame = frame;
    in.margin = px(120);
    in.panelLeft = px(120);
    in.panelWidth = px(9855);
    in.panelTop = px(120);
    in.wantedHeight = px(2300);
    in.leastHeight = px(1400);
    in.leastWidth = px(4000);
    return in;
}

const QMargins kOpenbox96(1, 20, 1, 5);
const QMargins kOpenbox120(1, 22, 1, 5);

TEST(WindowFit, ThePanelGivesWayFirst) {
    struct Case {
        const char* name;
        WindowFitInput in;
        PanelPlace place;
        QRect panel;
        QSize window;
    };
    const Case cases[] = {
        // Room for all it would like under the controls.
        {"1920 x 1080 at 96 dpi", tavlo204(96, QRect(0, 0, 1920, 1040), kOpenbox96),
         PanelPlace::Below, QRect(8, 528, 657, 153), QSize(671, 689)},
        // 1366 x 768 at 100 % with a 40-pixel taskbar: the whole height it would like.
        {"1366 x 768 at 96 dpi", tavlo204(96, QRect(0, 0, 1366, 728), kOpenbox96),
         PanelPlace::Below, QRect(8, 528, 657, 153), QSize(671, 689)},
        // A lower screen: less height, down to the meter and a line of cells.
        {"1366 x 680 at 96 dpi", tavlo204(96, QRect(0, 0, 1366, 680), kOpenbox96),
         PanelPlace::Below, QRect(8, 528, 657, 119), QSize(671, 655)},
        // 125 %: the controls alone are 660 of 718 pixels; the panel stands beside them.
        {"1366 x 768 at 120 dpi", tavlo204(120, QRect(0, 0, 1366, 718), kOpenbox120),
         PanelPlace::Beside, QRect(839, 10, 515, 640), QSize(1364, 660)},
        // Beside, it is never wider than it would be under the controls.
        {"2560 x 768 at 120 dpi", tavlo204(120, QRect(0, 0, 2560, 718), kOpenbox120),
         PanelPlace::Beside, QRect(839, 10, 821, 640), QSize(1670, 660)},
        // Too small for either: under the controls at its least height.
        {"1024 x 600 at 120 dpi", tavlo204(120, QRect(0, 0, 1024, 600), kOpenbox120),
         PanelPlace::Below, QRect(10, 660, 821, 117), QSize(839, 787)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const WindowFit fit = fitWindow(c.in);
        EXPECT_EQ(fit.place, c.place);
        EXPECT_EQ(fit.panel, c.panel);
        EXPECT_EQ(fit.window, c.window);
    }
}

// Where the window fits its screen, its frame does too: on every screen of the table above
// whose panel found room.
TEST(WindowFit, AFittedWindowWithItsFrameLiesInTheAvailableArea) {
    for (const double dpi : {96.0, 120.0, 144.0}) {
        for (const QSize screen : {QSize(1366, 768), QSize(1920, 1080)}) {
            SCOPED_TRACE(testing::Message()
                         << screen.width() << "x" << screen.height() << " at " << dpi << " dpi");
            const int taskbar = qRound(40 * dpi / 96);
            const QRect available(0, 0, screen.width(), screen.height() - taskbar);
            const QMargins frame(1, qRound(20 * dpi / 96), 1, 5);
            const WindowFit fit = fitWindow(tavlo204(dpi, available, frame));
            const QSize framed = fit.window.grownBy(frame);
            if (framed.height() > available.height() || framed.width() > available.width())
                continue;  // 1366 x 768 at 144 dpi: the controls alone are taller
            const QRect placed(framePlace(framed, available), framed);
            EXPECT_TRUE(available.contains(placed));
        }
    }
}

TEST(WindowFit, TheFrameIsCentredAndItsTitleBarStaysOnTheScreen) {
    struct Case {
        const char* name;
        QSize frame;
        QRect available;
        QPoint at;
    };
    const Case cases[] = {
        {"centred", QSize(675, 714), QRect(0, 0, 1366, 728), QPoint(345, 7)},
        {"centred in an area under a top bar", QSize(600, 400), QRect(0, 32, 1366, 736),
         QPoint(383, 200)},
        {"taller than the area: the top stays", QSize(841, 813), QRect(0, 0, 1366, 718),
         QPoint(262, 0)},
        {"wider and taller: the top-left corner stays", QSize(1500, 900), QRect(0, 27, 1366, 741),
         QPoint(0, 27)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(framePlace(c.frame, c.available), c.at);
    }
}

}  // namespace
