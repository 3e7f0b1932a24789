// The Tavlo204 window on the offscreen platform:
// - start-up to the first shown window: this program starts itself again as a child that builds
//   the window, shows it and says so; the parent times that from process start (median of 9),
// - one preview redraw after a keystroke in the text box: the key handled (text change, six
//   cells rendered and coloured) and the picture box repainted (median of 300).
#include "dot_preview.h"
#include "glyph/font_substitutes.h"
#include "main_form_204.h"
#include "recording_sink.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

using namespace tavlo;

namespace {

template <typename T>
T median(std::vector<T> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The window as the program shows it, its messages kept instead of shown; null when it did not
// appear.
std::unique_ptr<MainForm204> showWindow(test::RecordingSink& sink) {
    installFontSubstitutes();
    SharedFormSeams seams;
    seams.messages = &sink;
    auto form = std::make_unique<MainForm204>(seams);
    form->show();
    if (!QTest::qWaitForWindowExposed(form.get())) return nullptr;
    return form;
}

int runChild(int argc, char** argv) {
    QApplication app(argc, argv);
    test::RecordingSink sink;
    const std::unique_ptr<MainForm204> window = showWindow(sink);
    if (!window) return 1;
    std::printf("shown\n");
    std::fflush(stdout);
    return 0;
}

double startUpMillis(const char* self) {
    QProcess child;
    QElapsedTimer t;
    t.start();
    child.start(QString::fromLocal8Bit(self), {QStringLiteral("--child")});
    while (child.waitForReadyRead(10000)) {
        if (child.readAll().contains("shown")) break;
    }
    const double ms = static_cast<double>(t.nsecsElapsed()) / 1e6;
    child.waitForFinished();
    return ms;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc > 1 && std::strcmp(argv[1], "--child") == 0) return runChild(argc, argv);

    std::vector<double> startUps;
    for (int i = 0; i < 9; ++i) startUps.push_back(startUpMillis(argv[0]));
    std::printf("start-up to first shown window: median %.1f ms (min %.1f, max %.1f, 9 runs)\n",
                median(startUps), *std::min_element(startUps.begin(), startUps.end()),
                *std::max_element(startUps.begin(), startUps.end()));

    QApplication app(argc, argv);
    test::RecordingSink sink;
    const std::unique_ptr<MainForm204> window = showWindow(sink);
    if (!window) return 1;
    MainForm204& form = *window;
    form.setText1(QStringLiteral("欢迎光临请进"));
    form.Text1()->setFocus();
    form.Text1()->moveCursor(QTextCursor::End);

    std::vector<double> keystroke;
    std::vector<double> withPaint;
    for (int i = 0; i < 300; ++i) {
        // Alternately adds and removes a letter at the end: every key changes the text.
        const Qt::Key key = i % 2 == 0 ? Qt::Key_A : Qt::Key_Backspace;
        QElapsedTimer t;
        t.start();
        QTest::keyClick(form.Text1(), key);
        const qint64 handled = t.nsecsElapsed();
        form.Picture1()->repaint();
        const qint64 painted = t.nsecsElapsed();
        keystroke.push_back(static_cast<double>(handled) / 1000.0);
        withPaint.push_back(static_cast<double>(painted) / 1000.0);
    }
    std::printf("keystroke to preview redrawn (six cells): median %.0f us\n", median(keystroke));
    std::printf(
        "keystroke to preview redrawn and repainted: median %.0f us (one 60 Hz frame is 16667 "
        "us)\n",
        median(withPaint));
    return 0;
}
