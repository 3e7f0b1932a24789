// The longest time the Tavlo204 window's event loop is blocked by the first preview after a new
// font and after a new size: the choice handled (the preview redrawn with the font's sampled
// placement), then the rest of the placement measured a slice per turn of the loop until it is
// final. A zero-interval timer ticks on every turn; the longest gap between ticks, or the
// handler itself, is the block. Measured once with the measurement in slices (as the programs
// run) and once drawn in one go (as before), each case on a font and size not yet used.
#include "glyph/cell_placement.h"
#include "glyph/font_substitutes.h"
#include "main_form_204.h"
#include "recording_sink.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFont>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>

using namespace tavlo;

namespace {

// The longest block while `act` runs and until the font's placement is final.
double longestBlockMs(MainForm204& form, const std::function<void()>& act, const QFont& font) {
    QElapsedTimer clock;
    double longest = 0;
    qint64 last = 0;
    QTimer ticker;
    ticker.setInterval(0);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        longest = std::max(longest, static_cast<double>(now - last) / 1e6);
        last = now;
    });
    ticker.start();
    clock.start();
    act();
    const qint64 afterAct = clock.nsecsElapsed();
    if (qEnvironmentVariableIsSet("TAVLO_BENCH_DETAIL"))
        std::printf("    (the choice itself: %.1f ms)\n", static_cast<double>(afterAct) / 1e6);
    longest = std::max(longest, static_cast<double>(afterAct) / 1e6);
    last = afterAct;
    QElapsedTimer deadline;
    deadline.start();
    while (!placementSettled(font) && deadline.elapsed() < 20000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    QCoreApplication::processEvents();
    (void)form;
    return longest;
}

QFont drawnFont(const QString& name, int points) {
    QFont font(name);
    font.setPixelSize(qRound(points * 96.0 / 72.0));
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    installFontSubstitutes();
    test::RecordingSink sink;
    SharedFormSeams seams;
    seams.messages = &sink;
    MainForm204 form(seams);
    form.show();
    if (!QTest::qWaitForWindowExposed(&form)) return 1;

    struct Case {
        const char* what;
        int fontIndex;  // -1: keep the font, type the size
        const char* size;
    };
    // Fonts and sizes not used before in this run, so each measures anew.
    const Case sliced[] = {{"new font 楷体", 39, "12"},
                           {"new font 宋体", 26, "12"},
                           {"new size 11 (黑体)", 28, "11"},
                           {"new size 9 (宋体)", 26, "9"}};
    const Case whole[] = {{"new font 华文楷体", 32, "10"},
                          {"new font 新宋体", 41, "10"},
                          {"new size 10 (黑体)", 28, "10"},
                          {"new size 8 (宋体)", 26, "8"}};
    for (const bool inSlices : {true, false}) {
        surveyPlacementInBackground(inSlices);
        std::printf("%s:\n",
                    inSlices ? "measured in slices (the programs)" : "measured in one go (before)");
        for (const Case& c : inSlices ? sliced : whole) {
            auto act = [&] {
                if (c.fontIndex != form.Font_Name()->currentIndex()) {
                    form.Font_Size()->setEditText(QString::fromUtf8(c.size));
                    form.Font_Name()->setCurrentIndex(c.fontIndex);
                    emit form.Font_Name()->activated(c.fontIndex);
                } else {
                    QLineEdit* edit = form.Font_Size()->lineEdit();
                    edit->selectAll();
                    QTest::keyClicks(edit, QString::fromUtf8(c.size));
                }
            };
            const QFont font =
                drawnFont(form.Font_Name()->itemText(c.fontIndex), QByteArray(c.size).toInt());
            const double ms = longestBlockMs(form, act, font);
            std::printf("  %-22s longest block %6.1f ms\n", c.what, ms);
        }
    }
    return 0;
}
