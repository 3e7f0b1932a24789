#include "program_start.h"

#include "cell_placement.h"
#include "code_page.h"
#include "font_substitutes.h"
#include "message_box_sink.h"
#include "qt_translations.h"

#include <QApplication>

namespace tavlo {

bool prepareProgram(Edition edition) {
    // The name only: a display name would make Qt add " — Tavlo" to every window's title
    // ("注意 — Tavlo", "Tavlo 2.04 — Tavlo").
    QApplication::setApplicationName(QStringLiteral("Tavlo"));
    QApplication::setWindowIcon(programIcon(edition));
    installFontSubstitutes();
    installQtTranslations();
    // A new font's placement is measured while the window waits for its user, not in one go.
    surveyPlacementInBackground(true);

    if (!codePageAvailable()) {
        // Without GBK no character has its code (no glyph, no font-file record), and no text
        // file can be read or written.
        MessageBoxSink(nullptr).warning(
            QStringLiteral("系统缺少 GBK 编码支持，无法运行。\r\nThis system cannot convert GBK "
                           "text; Tavlo cannot run."));
        return false;
    }
    return true;
}

}  // namespace tavlo
