// Cost of glyph production: makeword + loadword per character (median over 10 000 mixed
// characters), and one preview redraw of six cells through the same drawing path.
#include "glyph/code_page.h"
#include "glyph/font_substitutes.h"
#include "glyph/glyph_preflight.h"
#include "glyph/system_rasteriser.h"
#include "glyph/word_buffers.h"

#include <QElapsedTimer>
#include <QGuiApplication>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace tavlo;

namespace {

double medianMicros(std::vector<qint64>& nanos) {
    std::sort(nanos.begin(), nanos.end());
    return static_cast<double>(nanos[nanos.size() / 2]) / 1000.0;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    installFontSubstitutes();

    // Mixed text: hanzi from across GB2312, ASCII letters, digits and punctuation, line breaks.
    QString mixed;
    const QString ascii = QStringLiteral("The quick brown fox jumps over 13 lazy dogs? \r\n");
    for (int i = 0; mixed.size() < 10000; ++i) {
        const char gb[2] = {static_cast<char>(0xB0 + (i * 7) % 72),
                            static_cast<char>(0xA1 + (i * 13) % 94)};
        mixed += fromCodePage(QByteArray(gb, 2));
        mixed += ascii.at(i % ascii.size());
    }
    mixed.truncate(10000);

    FixedTypography controls;
    SystemRasteriser rasteriser(controls);
    rasteriser.loadword(u'中');  // the font's cell placement is measured once, at its first use
    rasteriser.loadword(u'A');
    std::vector<qint64> perGlyph;
    perGlyph.reserve(10000);
    QElapsedTimer t;
    for (QChar ch : mixed) {
        t.start();
        rasteriser.loadword(ch.unicode());  // makeword and the encoding
        perGlyph.push_back(t.nsecsElapsed());
    }

    std::vector<qint64> perRedraw;
    RendererSlot slot;
    const QString six = QStringLiteral("欢迎光临！A");
    for (int round = 0; round < 2000; ++round) {
        t.start();
        int lit = 0;
        for (QChar ch : six) lit += previewCell(ch.unicode(), controls, slot).valid;
        perRedraw.push_back(t.nsecsElapsed());
        if (lit != 6) return 1;
    }

    // The glyph pre-flight: the six previewed cells (every keystroke in Tavlo204) and a text that
    // fills the sign's store (once, before a download).
    std::vector<qint64> perSixChecks;
    const Typography defaults{QStringLiteral("黑体"), 12, 0, 0};
    for (int round = 0; round < 200; ++round) {
        t.start();
        if (!checkSystemGlyphs(six, defaults).isEmpty()) return 1;
        perSixChecks.push_back(t.nsecsElapsed());
    }
    t.start();
    checkSystemGlyphs(mixed.left(2040), defaults);
    const double storeCheckMs = static_cast<double>(t.nsecsElapsed()) / 1e6;

    std::printf("makeword + loadword, median over %zu mixed characters: %.1f us per glyph\n",
                perGlyph.size(), medianMicros(perGlyph));
    std::printf("preview redraw of six cells, median over %zu redraws: %.1f us\n", perRedraw.size(),
                medianMicros(perRedraw));
    std::printf("glyph pre-flight of the six previewed cells, median over %zu: %.1f us\n",
                perSixChecks.size(), medianMicros(perSixChecks));
    std::printf("glyph pre-flight of 2040 mixed characters: %.1f ms\n", storeCheckMs);
    return 0;
}
