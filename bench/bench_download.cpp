// Download overhead: a text of 100 cells to the virtual sign on a pseudo-terminal. Each frame is
// paced by 0.1 s, so the ideal is 10 s; the figures are wall time / (100 x 0.1 s) and CPU / wall.
#include "glyph/code_page.h"
#include "glyph/font_substitutes.h"
#include "glyph/system_rasteriser.h"
#include "protocol/download_walk.h"
#include "protocol/message_sink.h"
#include "protocol/pacer.h"
#include "protocol/receive_handler.h"
#include "protocol/serial_link.h"
#include "pty_sign.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>

#include <cstdio>
#include <ctime>

using namespace tavlo;

namespace {

class QuietSink final : public MessageSink {
  public:
    void completion(const QString& text) override { last = text; }
    void warning(const QString& text) override { last = text; }
    QString last;
};

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    installFontSubstitutes();

    PtySign sign;
    if (!sign.isValid()) {
        std::fprintf(stderr, "no pseudo-terminal: %s\n", qPrintable(sign.error()));
        return 1;
    }
    SerialLink link(sign.path());
    link.applyStartValues();
    connectReceiveHandler(link);
    Pacer pacer;
    QuietSink sink;
    CommandEnv env{link, pacer, sink};

    // 100 cells: 50 hanzi and 50 ASCII characters.
    QString text;
    for (int i = 0; i < 50; ++i) {
        text += QChar(u'中');
        text += QLatin1Char(static_cast<char>('a' + i % 26));
    }
    FixedTypography controls;
    SystemGlyphSource glyphs(controls);
    CopiedText copy([&text] { return text; });

    // The first render of a font measures where it sits in the cell; in the window the preview
    // has done that at start-up. Timed on its own, then left out of the download's figures.
    QElapsedTimer first;
    first.start();
    glyphs.fullCell(u'中', ansiCode(u'中'));
    glyphs.halfCell(u'a', ansiCode(u'a'));
    const double firstMs = static_cast<double>(first.nsecsElapsed()) / 1e6;

    const std::clock_t cpu0 = std::clock();
    QElapsedTimer wall;
    wall.start();
    const CommandOutcome outcome = runDownload(env, copy, glyphs, DownloadHooks{});
    const double wallS = static_cast<double>(wall.nsecsElapsed()) / 1e9;
    const double cpuS = static_cast<double>(std::clock() - cpu0) / CLOCKS_PER_SEC;
    QElapsedTimer drain;
    drain.start();
    while (drain.elapsed() < 200) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);

    std::printf("outcome %s, frames at the sign %zu, rejected %zu\n",
                outcome == CommandOutcome::Completed ? "completed" : "failed", sign.frames().size(),
                sign.rejects().size());
    std::printf("first render of the font (cell placement measured): %.1f ms\n", firstMs);
    std::printf("wall %.3f s for 100 cells: %.4f of 100 x 0.1 s\n", wallS, wallS / 10.0);
    std::printf("CPU %.3f s (this process, the virtual sign included): CPU / wall %.4f\n", cpuS,
                cpuS / wallS);
    return outcome == CommandOutcome::Completed ? 0 : 1;
}
