// The whole-message view of both windows with a text of 2040 cells, the whole store, on the
// offscreen platform (median and worst of 41 runs each):
// - the view following a change: the cell list walked, the lines laid out, the rows in sight
//   drawn and painted (glyphs drawn before),
// - the same after a change of the glyphs (offset or style), which draws the cells in sight anew,
// - a keystroke in the text box with a 2040-cell text: the key handled, the view only scheduled,
// - a page of scrolling, painted.
#include "glyph/font_substitutes.h"
#include "main_form_203.h"
#include "main_form_204.h"
#include "message_panel.h"
#include "message_view.h"
#include "recording_sink.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace tavlo;

namespace {

constexpr int kRuns = 41;

void report(const char* what, std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    std::printf("  %-58s median %6.2f ms, worst %6.2f ms\n", what, ms[ms.size() / 2], ms.back());
}

std::vector<double> timed(const std::function<void(int)>& step) {
    std::vector<double> ms;
    for (int i = 0; i < kRuns; ++i) {
        QElapsedTimer t;
        t.start();
        step(i);
        ms.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
    }
    return ms;
}

// 2040 different-looking hanzi: every full cell of the store.
QString storeFullOfHanzi() {
    const QString common = QStringLiteral("欢迎光临今日特价新品上市营业时间全场八折会员优惠请进");
    QString text;
    for (int i = 0; i < 2040; ++i) text += common.at(i % common.size());
    return text;
}

void benchWindow(const char* name, SharedForm& form, MessagePanel& panel,
                 const std::function<void(int)>& changeGlyphs) {
    std::printf("%s, 2040 cells:\n", name);
    MessageView& view = *panel.view();
    const QString text = storeFullOfHanzi();
    form.setText1(text);
    panel.refreshNow();
    view.viewport()->repaint();
    report("text changed: view follows and repaints", timed([&](int i) {
               form.setText1(i % 2 ? text : text.left(2039));
               panel.refreshNow();
               view.viewport()->repaint();
           }));
    report("glyphs changed: view follows and repaints", timed([&](int i) {
               changeGlyphs(i);
               panel.refreshNow();
               view.viewport()->repaint();
           }));
    form.Text1()->setFocus();
    form.Text1()->moveCursor(QTextCursor::End);
    report("keystroke at the end of the text (view scheduled)", timed([&](int i) {
               QTest::keyClick(form.Text1(), i % 2 ? Qt::Key_Backspace : Qt::Key_A);
           }));
    panel.refreshNow();
    QScrollBar* bar = view.verticalScrollBar();
    report("a page scrolled and repainted", timed([&](int i) {
               bar->setValue(i % 2 ? 0 : std::min(bar->maximum(), bar->pageStep() * (i % 7 + 1)));
               view.viewport()->repaint();
           }));
    std::printf("  (cells shown: %d, lines: %zu)\n", view.cellCount(),
                view.layout().lineStarts.size());
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    installFontSubstitutes();
    test::RecordingSink sink;
    SharedFormSeams seams;
    seams.messages = &sink;
    {
        MainForm204 form(seams);
        form.show();
        if (!QTest::qWaitForWindowExposed(&form)) return 1;
        benchWindow("Tavlo204", form, *form.messagePanel(),
                    [&](int i) { form.verticalOffsetField()->setText(QString::number(i % 3)); });
    }
    {
        seams.programFolder = QStringLiteral(TAVLO_BIN_DIR);
        MainForm203 form(seams);
        form.show();
        if (!QTest::qWaitForWindowExposed(&form)) return 1;
        benchWindow("Tavlo203", form, *form.messagePanel(),
                    [&](int i) { form.display_font()->setCurrentIndex(i % 3); });
    }
    std::printf("aim: a redraw within one 60 Hz frame, 16.7 ms\n");
    return 0;
}
