#include "program_start.h"

#include "common/user_messages.h"
#include "glyph/cell_placement.h"
#include "glyph/code_page.h"
#include "glyph/font_substitutes.h"
#include "message_box_sink.h"
#include "qt_translations.h"
#include "tavlo_version.h"

#include <QApplication>

#include <cstdio>
#include <cstring>

namespace tavlo {

namespace {

const char* programName(Edition edition) {
    return edition == Edition::Tavlo204 ? "Tavlo204" : "Tavlo203";
}

const char* editionSummary(Edition edition) {
    return edition == Edition::Tavlo204
               ? "The system-font edition: draws every character with an installed font, shows\n"
                 "the first six as the sign's dots and downloads the text to the LED sign.\n"
               : "The font-file edition: takes every glyph from the bitmap font files beside the\n"
                 "program and downloads the text to the LED sign.\n";
}

}  // namespace

std::optional<int> answerTerminalOptions(Edition edition, int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (std::strcmp(arg, "--version") == 0 || std::strcmp(arg, "-v") == 0) {
            std::printf("%s %s\n", programName(edition), kVersion);
            return 0;
        }
        if (std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0) {
            std::printf(
                "Usage: %s [Qt options]\n"
                "%s"
                "The sign hangs on a CH340 USB-serial adapter; the window finds its port.\n"
                "\n"
                "Options:\n"
                "  -h, --help     Show this help and exit.\n"
                "  -v, --version  Show the version and exit.\n"
                "Qt's own options (such as -platform offscreen) are taken as well.\n"
                "See %s(1).\n",
                programName(edition), editionSummary(edition), programName(edition));
            return 0;
        }
    }
    return std::nullopt;
}

bool prepareProgram(Edition edition) {
    // The name only: a display name would make Qt add " — Tavlo" to every window's title
    // ("注意 — Tavlo", "Tavlo 2.04 — Tavlo").
    QApplication::setApplicationName(QStringLiteral("Tavlo"));
    QApplication::setApplicationVersion(QString::fromLatin1(kVersion));
    QApplication::setWindowIcon(programIcon(edition));
    installFontSubstitutes();
    installQtTranslations();
    // A new font's placement is measured while the window waits for its user, not in one go.
    surveyPlacementInBackground(true);

    if (!codePageAvailable()) {
        // Without GBK no character has its code (no glyph, no font-file record), and no text
        // file can be read or written.
        MessageBoxSink(nullptr).warning(gbkMissingMessage().joined());
        return false;
    }
    return true;
}

}  // namespace tavlo
