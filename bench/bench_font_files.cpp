// Speed of the font files: tavlo-mkfont writing all four (seconds, median of a few runs) and
// one font look-up of the font-file edition per character (open, read one record, close, encode;
// median microseconds). Run by hand; prints its numbers.
#include "glyph/code_page.h"
#include "glyph/font_file_glyph_source.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace tavlo;

namespace {

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double mkfontSeconds() {
    QTemporaryDir dir;
    QElapsedTimer timer;
    timer.start();
    QProcess mkfont;
    mkfont.start(QStringLiteral(TAVLO_BIN_DIR "/tavlo-mkfont"), {"--output-dir", dir.path()});
    if (!mkfont.waitForFinished(60000) || mkfont.exitCode() != 0) {
        std::fprintf(stderr, "tavlo-mkfont failed: %s\n",
                     mkfont.readAllStandardError().constData());
        return -1;
    }
    return timer.nsecsElapsed() / 1e9;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);

    std::vector<double> runs;
    for (int i = 0; i < 5; ++i) runs.push_back(mkfontSeconds());
    std::printf("tavlo-mkfont, all four files: median %.3f s (min %.3f, max %.3f, 5 runs)\n",
                median(runs), *std::min_element(runs.begin(), runs.end()),
                *std::max_element(runs.begin(), runs.end()));

    // The files the build left beside the programs; the style switches as a user might.
    int style = 1;
    FontFileGlyphSource source(QStringLiteral(TAVLO_BIN_DIR), [&] { return style; });
    const QString text = QStringLiteral("欢迎光临!中国啊丂ABC 123?");
    std::vector<int> codes;
    for (const QChar ch : text) codes.push_back(ansiCode(ch));
    std::vector<double> micros;
    for (int round = 0; round < 400; ++round) {
        style = round % 3;
        for (const int code : codes) {
            QElapsedTimer timer;
            timer.start();
            if (source.isFullWidth(code))
                source.fullCell(char32_t(), code);
            else
                source.halfCell(char32_t(), code);
            micros.push_back(timer.nsecsElapsed() / 1e3);
        }
    }
    std::printf("font look-up per character: median %.2f us (%zu look-ups)\n", median(micros),
                micros.size());
    return 0;
}
