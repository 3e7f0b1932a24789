// tavlo-render-icons: draws the project's SVG icons into the PNG files that are committed under
// icons/, so that neither the programs nor the package need an SVG renderer at run time.
//   tavlo-render-icons SVG PNG SIZE

#include "svg_render.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>

#include <cstdio>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    bool sizeOk = false;
    const int size = args.size() == 4 ? args[3].toInt(&sizeOk) : 0;
    if (!sizeOk || size < 1 || size > 1024) {
        std::fputs("usage: tavlo-render-icons SVG PNG SIZE (1..1024)\n", stderr);
        return 2;
    }
    const QImage image = tavlo::renderSvgSquare(args[1], size);
    if (image.isNull()) {
        std::fprintf(stderr, "tavlo-render-icons: cannot read %s\n", qPrintable(args[1]));
        return 1;
    }
    QDir().mkpath(QFileInfo(args[2]).absolutePath());
    if (!image.save(args[2], "PNG")) {
        std::fprintf(stderr, "tavlo-render-icons: cannot write %s\n", qPrintable(args[2]));
        return 1;
    }
    return 0;
}
