// Tavlo203: the font-file edition. Takes every glyph from the bitmap font files beside the program
// and downloads the text to the sign.
#include "ui/main_form_203.h"
#include "ui/program_start.h"

#include <QApplication>

int main(int argc, char** argv) {
    if (const auto done = tavlo::answerTerminalOptions(tavlo::Edition::Tavlo203, argc, argv))
        return *done;
    QApplication app(argc, argv);
    if (!tavlo::prepareProgram(tavlo::Edition::Tavlo203)) return 1;

    tavlo::MainForm203 form;
    form.show();
    return app.exec();
}
