// Pacing as the line sees it: a 100-cell download from each window (Tavlo204 and Tavlo203, real
// widgets on the offscreen platform, repainting their progress) and from the tavlo program, to a
// pseudo-terminal read by a thread of its own. For each: wall time / (100 x 0.1 s) and the
// smallest and median gap between frame starts at the line.
#include "glyph/font_substitutes.h"
#include "line_tap.h"
#include "main_form_203.h"
#include "main_form_204.h"
#include "protocol/download_walk.h"
#include "recording_sink.h"
#include "scripted_port_map.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <memory>

using namespace tavlo;

namespace {

constexpr int kCells = 100;

QString hundredCells() {
    QString text;
    for (int i = 0; i < kCells / 2; ++i) {
        text += QChar(u'中');
        text += QLatin1Char(static_cast<char>('a' + i % 26));
    }
    return text;
}

void report(const char* who, double wallS, const test::LineTap& tap) {
    std::vector<double> gaps = tap.gapsMs();
    std::sort(gaps.begin(), gaps.end());
    double sum = 0;
    for (const double g : gaps) sum += g;
    const bool any = !gaps.empty();
    std::printf(
        "%-8s frames %3zu  wall %.3f s = %.4f of %d x 0.1 s  gap min %.3f  median %.3f  mean "
        "%.3f  max %.3f ms\n",
        who, tap.frames().size(), wallS, wallS / (kCells * 0.1), kCells, any ? gaps.front() : 0.0,
        any ? gaps[gaps.size() / 2] : 0.0, any ? sum / static_cast<double>(gaps.size()) : 0.0,
        any ? gaps.back() : 0.0);
}

// Click to completion message, in the window of `Form`.
template <typename Form>
void window(const char* who) {
    test::LineTap tap;
    test::ScriptedPortMap ports;
    ports.paths[1] = tap.path();
    test::RecordingSink sink;
    SharedFormSeams seams;
    seams.ports = &ports;
    seams.messages = &sink;
    seams.programFolder = QStringLiteral(TAVLO_BIN_DIR);
    Form form(seams);
    form.setText1(hundredCells());
    form.show();
    if (!QTest::qWaitForWindowExposed(&form)) return;
    QTest::qWait(200);  // the first preview and repaints are done
    QElapsedTimer wall;
    double wallS = 0;
    sink.onMessage = [&](const test::RecordingSink::Message&) {
        if (wallS == 0) wallS = static_cast<double>(wall.nsecsElapsed()) / 1e9;
    };
    wall.start();
    form.send()->click();
    QTest::qWait(50);
    report(who, wallS, tap);
}

// Process start to exit (Qt and fonts start-up included), and the line from first frame start
// to the end of the last gap.
void cli() {
    test::LineTap tap;
    QProcess p;
    QElapsedTimer wall;
    wall.start();
    p.start(QStringLiteral(TAVLO_BIN_DIR "/tavlo"),
            {QStringLiteral("send"), QStringLiteral("--port"), tap.path(), hundredCells()});
    p.waitForFinished(60000);
    const double wallS = static_cast<double>(wall.nsecsElapsed()) / 1e9;
    report("tavlo", wallS, tap);
    const std::vector<test::LineTap::Frame> frames = tap.frames();
    if (frames.size() >= 2) {
        const double lineS =
            std::chrono::duration<double>(frames.back().start - frames.front().start).count() + 0.1;
        std::printf("%-8s (the line alone: first frame to the end of the last gap %.3f s = %.4f)\n",
                    "", lineS, lineS / (kCells * 0.1));
    }
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    installFontSubstitutes();
    window<MainForm204>("Tavlo204");
    window<MainForm203>("Tavlo203");
    cli();
    return 0;
}
