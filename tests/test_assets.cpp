// The pictures, desktop entries and guide that ship with the programs.

#include "image_compare.h"
#include "program_icons.h"
#include "svg_render.h"

#include <QFile>
#include <QImage>
#include <QSettings>

#include <gtest/gtest.h>

using namespace tavlo;
using tavlo::test::imageDifference;

namespace {
const QString kIcons = QStringLiteral(TAVLO_SOURCE_DIR "/icons");
const QStringList kPrograms{QStringLiteral("tavlo204"), QStringLiteral("tavlo203")};

int opaquePixels(const QImage& image) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) n += qAlpha(image.pixel(x, y)) == 255;
    return n;
}
}  // namespace

// Every size exists, is square, has transparency around the sign, and is what the SVG draws: an
// edited SVG without redrawn PNGs fails here (ninja update-icons redraws them). The PNGs were
// drawn on another CPU, so the comparison allows for antialiasing noise (image_compare.h).
TEST(Icons, EverySizeIsDrawnFromItsSvg) {
    for (const QString& program : kPrograms) {
        for (int size : programIconSizes()) {
            SCOPED_TRACE(QStringLiteral("%1 %2").arg(program).arg(size).toStdString());
            const QImage committed(
                QStringLiteral("%1/hicolor/%2x%2/apps/%3.png").arg(kIcons).arg(size).arg(program));
            ASSERT_FALSE(committed.isNull());
            EXPECT_EQ(committed.size(), QSize(size, size));
            EXPECT_TRUE(committed.hasAlphaChannel());
            EXPECT_EQ(qAlpha(committed.pixel(0, 0)), 0);
            const QImage drawn =
                renderSvgSquare(kIcons + QLatin1Char('/') + program + QStringLiteral(".svg"), size);
            const QString stale = imageDifference(drawn, committed);
            EXPECT_TRUE(stale.isEmpty()) << stale.toStdString();

            // What the programs load through the resource file is the same picture.
            const QImage resource(QStringLiteral(":/icons/%1-%2.png").arg(program).arg(size));
            const QString differs = imageDifference(drawn, resource);
            EXPECT_TRUE(differs.isEmpty()) << differs.toStdString();
        }
    }
}

// The tolerance takes the noise another CPU's rasteriser makes (a few edge pixels one level
// apart) and nothing an edit of the drawing makes: a shift by one pixel, the other edition.
TEST(Icons, ComparisonToleratesRasteriserNoiseOnly) {
    const QImage drawn = renderSvgSquare(kIcons + QStringLiteral("/tavlo204.svg"), 128)
                             .convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(drawn.isNull());
    QImage noisy = drawn;
    for (const QPoint p : {QPoint(40, 64), QPoint(90, 20)}) {
        const QRgb c = noisy.pixel(p);
        noisy.setPixel(p, qRgba(qRed(c) ^ 1, qGreen(c), qBlue(c), qAlpha(c)));
    }
    EXPECT_TRUE(imageDifference(drawn, noisy).isEmpty());

    QImage shifted(drawn.size(), QImage::Format_ARGB32);
    shifted.fill(Qt::transparent);
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 1; x < drawn.width(); ++x) shifted.setPixel(x, y, drawn.pixel(x - 1, y));
    EXPECT_FALSE(imageDifference(drawn, shifted).isEmpty());
    const QImage other = renderSvgSquare(kIcons + QStringLiteral("/tavlo203.svg"), 128);
    EXPECT_FALSE(imageDifference(drawn, other).isEmpty());
    EXPECT_FALSE(imageDifference(drawn, drawn.scaled(64, 64)).isEmpty());
}

TEST(Icons, EditionsLookDifferentAtEverySize) {
    for (int size : programIconSizes()) {
        const QImage a = programIcon(Edition::Tavlo204).pixmap(size, size).toImage();
        const QImage b = programIcon(Edition::Tavlo203).pixmap(size, size).toImage();
        ASSERT_EQ(a.size(), QSize(size, size));
        ASSERT_EQ(b.size(), QSize(size, size));
        EXPECT_NE(a, b) << size;
    }
    EXPECT_FALSE(QImage(QStringLiteral(":/icons/tavlo204.png")).isNull());
    EXPECT_FALSE(QImage(QStringLiteral(":/icons/tavlo203.png")).isNull());
}

// 32 x 32, a green arrow on a transparent background.
TEST(Icons, GreenArrowsPointLeftAndRight) {
    const QImage left = arrowIcon(ArrowDirection::Left)
                            .pixmap(32, 32)
                            .toImage()
                            .convertToFormat(QImage::Format_ARGB32);
    const QImage right = arrowIcon(ArrowDirection::Right)
                             .pixmap(32, 32)
                             .toImage()
                             .convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(left.size(), QSize(32, 32));
    ASSERT_EQ(right.size(), QSize(32, 32));
    for (const QImage* arrow : {&left, &right}) {
        EXPECT_EQ(qAlpha(arrow->pixel(0, 0)), 0);
        EXPECT_EQ(qAlpha(arrow->pixel(31, 31)), 0);
        const QRgb middle = arrow->pixel(16, 16);
        EXPECT_EQ(qAlpha(middle), 255);
        EXPECT_GT(qGreen(middle), 2 * qRed(middle));
        EXPECT_GT(qGreen(middle), 2 * qBlue(middle));
        EXPECT_GT(opaquePixels(*arrow), 150);
    }
    // The head is on the pointing side: a column near that edge has more ink than its mirror.
    auto columnInk = [](const QImage& image, int x) {
        int n = 0;
        for (int y = 0; y < 32; ++y) n += qAlpha(image.pixel(x, y)) > 128;
        return n;
    };
    EXPECT_GT(columnInk(right, 22), columnInk(right, 9));
    EXPECT_GT(columnInk(left, 9), columnInk(left, 22));
}

// Each edition's entry starts its program and names the icon that is installed under that name.
TEST(DesktopEntries, NameTheProgramAndItsIcon) {
    for (const QString& program : kPrograms) {
        QSettings entry(QStringLiteral(TAVLO_SOURCE_DIR "/packaging/%1.desktop").arg(program),
                        QSettings::IniFormat);
        entry.beginGroup(QStringLiteral("Desktop Entry"));
        const QString executable = program == QStringLiteral("tavlo204")
                                       ? QStringLiteral("Tavlo204")
                                       : QStringLiteral("Tavlo203");
        EXPECT_EQ(entry.value(QStringLiteral("Exec")).toString(), executable);
        EXPECT_EQ(entry.value(QStringLiteral("Icon")).toString(), program);
        EXPECT_TRUE(QFile::exists(kIcons + QLatin1Char('/') + program + QStringLiteral(".svg")));
    }
}
