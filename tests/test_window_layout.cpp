// Both windows and the port chooser on a laptop's desktop: a real X server (Xvfb) with the openbox
// window manager, which frames every window and keeps a taskbar's strip free, at the screen size
// and logical resolution scripts/desktop_session.sh was given. Each window, with the frame openbox
// drew, lies in the screen's available area, every control of it too, and every text shows
// whole. Everything is measured on the X server in its own pixels, not as Qt believes it.
#include "form2.h"
#include "glyph/font_substitutes.h"
#include "main_form_203.h"
#include "main_form_204.h"
#include "message_panel.h"
#include "text_cuts.h"
#include "twips.h"
#include "window_fit.h"
#include "window_fixture.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QRadioButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

using namespace tavlo;
using namespace tavlo::test;

namespace {

// The X server as the window manager left it, asked over a connection of our own.
class XServer {
  public:
    XServer() : c_(xcb_connect(nullptr, nullptr)) {
        if (xcb_connection_has_error(c_)) return;
        root_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
    }
    ~XServer() { xcb_disconnect(c_); }
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    bool connected() const { return root_ != 0; }

    // A window manager has taken the screen and said which part of it windows may use.
    bool managed() {
        return !cardinals(root_, "_NET_SUPPORTING_WM_CHECK").empty() && !workArea().isEmpty();
    }
    // The available area of the first desktop: the screen without the taskbar's strip.
    QRect workArea() {
        const std::vector<uint32_t> v = cardinals(root_, "_NET_WORKAREA");
        if (v.size() < 4) return {};
        return QRect(int(v[0]), int(v[1]), int(v[2]), int(v[3]));
    }
    // The client area of a window, on the screen.
    QRect clientRect(xcb_window_t window) {
        auto* geometry = xcb_get_geometry_reply(c_, xcb_get_geometry(c_, window), nullptr);
        auto* at = xcb_translate_coordinates_reply(
            c_, xcb_translate_coordinates(c_, window, root_, 0, 0), nullptr);
        QRect r;
        if (geometry && at) r = QRect(at->dst_x, at->dst_y, geometry->width, geometry->height);
        std::free(geometry);
        std::free(at);
        return r;
    }
    // The window with the frame around it: the child of the root window that holds it.
    QRect frameRect(xcb_window_t window) {
        xcb_window_t top = window;
        for (;;) {
            auto* tree = xcb_query_tree_reply(c_, xcb_query_tree(c_, top), nullptr);
            if (!tree) return {};
            const xcb_window_t parent = tree->parent;
            std::free(tree);
            if (parent == root_ || parent == 0) break;
            top = parent;
        }
        auto* g = xcb_get_geometry_reply(c_, xcb_get_geometry(c_, top), nullptr);
        if (!g) return {};
        const QRect r(g->x, g->y, g->width + 2 * g->border_width, g->height + 2 * g->border_width);
        std::free(g);
        return r;
    }

  private:
    std::vector<uint32_t> cardinals(xcb_window_t window, const char* name) {
        auto* atom = xcb_intern_atom_reply(
            c_, xcb_intern_atom(c_, 1, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
        std::vector<uint32_t> out;
        if (!atom || atom->atom == XCB_ATOM_NONE) {
            std::free(atom);
            return out;
        }
        auto* reply = xcb_get_property_reply(
            c_, xcb_get_property(c_, 0, window, atom->atom, XCB_GET_PROPERTY_TYPE_ANY, 0, 64),
            nullptr);
        std::free(atom);
        if (reply && reply->format == 32) {
            const auto* values = static_cast<const uint32_t*>(xcb_get_property_value(reply));
            out.assign(values, values + xcb_get_property_value_length(reply) / 4);
        }
        std::free(reply);
        return out;
    }

    xcb_connection_t* c_;
    xcb_window_t root_ = 0;
};

XServer* server = nullptr;

QString describe(const QRect& r) {
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// A widget's place on the screen in the server's pixels, rounded outward.
QRect onScreen(const QWidget* w, const QRect& client) {
    const qreal dpr = w->window()->devicePixelRatioF();
    const QPoint at = w->mapTo(w->window(), QPoint(0, 0));
    const int left = int(std::floor(at.x() * dpr));
    const int top = int(std::floor(at.y() * dpr));
    const int right = int(std::ceil((at.x() + w->width()) * dpr));
    const int bottom = int(std::ceil((at.y() + w->height()) * dpr));
    return QRect(client.left() + left, client.top() + top, right - left, bottom - top);
}

enum class Edition { Tavlo204, Tavlo203 };

std::string editionName(const ::testing::TestParamInfo<Edition>& info) {
    return info.param == Edition::Tavlo204 ? "Tavlo204" : "Tavlo203";
}

class WindowLayout : public WindowFixture {
  protected:
    void SetUp() override { installFontSubstitutes(); }

    // Waits until the window manager has framed `window`, the window has fitted itself to that
    // frame, and the server carried out the place and size it asked for last.
    static bool settled(QWidget* window) {
        return QTest::qWaitFor(
            [&] {
                if (drawnFrame(*window).isNull()) return false;
                if (const auto* form = qobject_cast<const SharedForm*>(window);
                    form && !form->fittedToFrame())
                    return false;
                const qreal dpr = window->devicePixelRatioF();
                const QRect client = server->clientRect(xcb_window_t(window->winId()));
                const QRect asked = window->geometry();
                return std::abs(client.width() - qRound(asked.width() * dpr)) <= 1 &&
                       std::abs(client.height() - qRound(asked.height() * dpr)) <= 1 &&
                       std::abs(client.x() - qRound(asked.x() * dpr)) <= 1 &&
                       std::abs(client.y() - qRound(asked.y() * dpr)) <= 1;
            },
            10000);
    }

    // The window with its frame, and each control shown in it, lie in the available area.
    static QStringList offScreen(QWidget* window) {
        QStringList out;
        const QRect work = server->workArea();
        const QRect frame = server->frameRect(xcb_window_t(window->winId()));
        if (!work.contains(frame))
            out << QStringLiteral("frame %1 outside %2").arg(describe(frame), describe(work));
        const QRect client = server->clientRect(xcb_window_t(window->winId()));
        for (const QWidget* w : window->findChildren<QWidget*>()) {
            if (w->isWindow() || !w->isVisibleTo(window)) continue;
            const QRect place = onScreen(w, client);
            if (!work.contains(place))
                out << QStringLiteral("%1 at %2").arg(nameOf(w), describe(place));
        }
        return out;
    }

    QTemporaryDir folder;
};

class MainWindowLayout : public WindowLayout, public ::testing::WithParamInterface<Edition> {
  protected:
    std::unique_ptr<SharedForm> makeForm() {
        const SharedFormSeams s = seams(QStringLiteral(TAVLO_BIN_DIR));
        if (GetParam() == Edition::Tavlo204) return std::make_unique<MainForm204>(s);
        return std::make_unique<MainForm203>(s);
    }
    static MessagePanel* panelOf(SharedForm& form) {
        if (auto* f = dynamic_cast<MainForm204*>(&form)) return f->messagePanel();
        return static_cast<MainForm203&>(form).messagePanel();
    }
};

TEST(Desktop, HasTheResolutionAndTheTaskbarOfThisRun) {
    const QScreen* screen = QApplication::primaryScreen();
    // Qt scales by the desktop's resolution over 96 dpi, as it does for its users.
    const int dpi = qEnvironmentVariableIntValue("TAVLO_TEST_DPI");
    ASSERT_GT(dpi, 0);
    EXPECT_NEAR(screen->logicalDotsPerInchY() * screen->devicePixelRatio(), dpi, 0.5);
    EXPECT_LT(server->workArea().height(),
              qRound(screen->geometry().height() * screen->devicePixelRatio()));
}

// The window with its frame and every control lie on the screen; the whole-message panel gives
// way first (less height, or beside the controls), shown whole and clear of every control.
TEST_P(MainWindowLayout, TheWindowAndEveryControlLieInTheAvailableArea) {
    std::unique_ptr<SharedForm> form = makeForm();
    form->show();
    ASSERT_TRUE(settled(form.get())) << "the window manager did not frame the window";
    const QStringList outside = offScreen(form.get());
    EXPECT_TRUE(outside.isEmpty()) << outside.join(QLatin1Char('\n')).toStdString();

    MessagePanel* panel = panelOf(*form);
    ASSERT_TRUE(panel->isVisible());
    RecordProperty("panel", panel->place() == PanelPlace::Beside ? "beside" : "below");
    EXPECT_GE(panel->height(), twipsToPixels(MessagePanel::kLeastHeightTwips, form->logicalDpiY()));
    EXPECT_LE(panel->geometry().right(), form->width() - 1);
    EXPECT_LE(panel->geometry().bottom(), form->height() - 1);
    for (const QWidget* w : form->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (w == panel || w->isWindow() || !w->isVisible()) continue;
        EXPECT_FALSE(w->geometry().intersects(panel->geometry())) << nameOf(w).toStdString();
    }
}

// On the real desktop, in this run's locale and resolution, every text shows whole.
TEST_P(MainWindowLayout, EveryTextShowsWhole) {
    std::unique_ptr<SharedForm> form = makeForm();
    form->show();
    ASSERT_TRUE(settled(form.get()));
    Cuts cuts;
    // The longest font names are wider than the room beside the list: its drop-down shows them.
    if (auto* f = dynamic_cast<MainForm204*>(form.get()))
        cuts.checkAll(f, {f->Font_Name()});
    else
        cuts.checkAll(form.get());
    cuts.checkChangingTexts(*form);
    EXPECT_TRUE(cuts.found.isEmpty()) << cuts.found.join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(BothEditions, MainWindowLayout,
                         ::testing::Values(Edition::Tavlo204, Edition::Tavlo203), editionName);

// The chooser opens where the window manager puts it, inside the available area with its frame,
// every entry in reach and shown whole.
TEST_F(WindowLayout, TheChooserLiesInTheAvailableArea) {
    devices.setAdapters({3, 12, 16, 20, 99});
    MainForm204 form(seams(folder.path()));
    form.show();
    ASSERT_TRUE(settled(&form));
    form.Command2_Click();
    Form2* chooser = form.chooser();
    ASSERT_NE(chooser, nullptr);
    ASSERT_TRUE(settled(chooser)) << "the window manager did not frame the chooser";
    const QStringList outside = offScreen(chooser);
    EXPECT_TRUE(outside.isEmpty()) << outside.join(QLatin1Char('\n')).toStdString();
    Cuts cuts;
    cuts.checkAll(chooser);
    EXPECT_TRUE(cuts.found.isEmpty()) << cuts.found.join(QLatin1Char('\n')).toStdString();
}

}  // namespace

// Runs under scripts/desktop_session.sh: waits for its window manager before Qt starts, so that
// Qt reads the available area openbox sets.
int main(int argc, char** argv) {
    XServer x;
    if (!x.connected()) {
        std::fprintf(stderr, "no X server at DISPLAY: run under scripts/desktop_session.sh\n");
        return 1;
    }
    QElapsedTimer waited;
    waited.start();
    while (!x.managed()) {
        if (waited.elapsed() > 20000) {
            std::fprintf(stderr, "no window manager took the X server within 20 s\n");
            return 1;
        }
        QThread::msleep(50);
    }
    server = &x;
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
