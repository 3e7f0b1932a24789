// Tavlo204: the system-font edition. Draws every character with an installed font, previews the
// first six as dots and downloads the text to the sign.
#include "ui/main_form_204.h"
#include "ui/program_start.h"

#include <QApplication>

int main(int argc, char** argv) {
    if (const auto done = tavlo::answerTerminalOptions(tavlo::Edition::Tavlo204, argc, argv))
        return *done;
    QApplication app(argc, argv);
    if (!tavlo::prepareProgram(tavlo::Edition::Tavlo204)) return 1;

    tavlo::MainForm204 form;
    form.show();
    return app.exec();
}
