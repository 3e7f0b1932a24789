// Saves what an X display shows, cut to the part that is not the bare (black) root window: the
// picture of the one program window on a display with nothing else on it. Argument: the PNG.
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

#include <cstdio>

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: tavlo-grab-screen OUT.png\n");
        return 2;
    }
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return 1;
    const QImage shot = screen->grabWindow(0).toImage();
    QRect ink;
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            if ((shot.pixel(x, y) & 0xFFFFFF) != 0) ink |= QRect(x, y, 1, 1);
        }
    }
    const QImage out = ink.isEmpty() ? shot : shot.copy(ink);
    return out.save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
