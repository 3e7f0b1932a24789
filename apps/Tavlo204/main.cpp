// Tavlo204: the system-font edition. Draws every character with an installed font, previews the
// first six as dots and downloads the text to the sign.
#include "code_page.h"
#include "font_substitutes.h"
#include "main_form_204.h"
#include "message_box_sink.h"
#include "program_icons.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tavlo"));
    QApplication::setApplicationDisplayName(QStringLiteral("Tavlo"));
    QApplication::setWindowIcon(tavlo::programIcon(tavlo::Edition::Tavlo204));
    tavlo::installFontSubstitutes();

    if (!tavlo::codePageAvailable()) {
        // Without GBK no character has its code, and no text file can be read or written.
        tavlo::MessageBoxSink(nullptr).warning(
            QStringLiteral("系统缺少 GBK 编码支持，无法运行。\r\nThis system cannot convert GBK "
                           "text; Tavlo cannot run."));
        return 1;
    }

    tavlo::MainForm204 form;
    form.show();
    return app.exec();
}
