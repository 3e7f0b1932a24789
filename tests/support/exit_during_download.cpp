// Starts a download in a real Tavlo204 window and clicks exit while it runs. The program must
// end (the event loop returns) and leave the port free. Prints what it saw; exit code 0 when
// the port could be opened again afterwards. Argument: the device COM1 points at.
#include "glyph/font_substitutes.h"
#include "main_form_204.h"
#include "recording_sink.h"
#include "scripted_port_map.h"

#include <QApplication>
#include <QPushButton>
#include <QSerialPort>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 2) return 2;
    tavlo::installFontSubstitutes();
    const QString device = QString::fromLocal8Bit(argv[1]);

    tavlo::test::ScriptedPortMap ports;
    ports.paths[1] = device;
    tavlo::test::RecordingSink sink;
    tavlo::SharedFormSeams seams;
    seams.ports = &ports;
    seams.messages = &sink;
    tavlo::MainForm204 form(seams);
    form.setText1(QStringLiteral("一二三四五六七八九十"));
    form.show();

    QTimer::singleShot(0, &form, [&] { form.send()->click(); });
    QTimer::singleShot(350, &form, [&] {
        std::printf("port open during download: %s\n", form.link().PortOpen() ? "yes" : "no");
        form.exit()->click();
    });
    // Never hang the test that runs this.
    QTimer::singleShot(15000, [] { std::_Exit(3); });
    app.exec();

    QSerialPort probe(device);
    const bool free = !form.link().PortOpen() && probe.open(QIODevice::ReadWrite);
    std::printf("messages: %d\n%s\n", static_cast<int>(sink.messages.size()),
                free ? "port free" : "port held");
    return free && sink.messages.empty() ? 0 : 1;
}
