#pragma once

#include <QImage>
#include <QString>

#include <algorithm>
#include <cstdlib>

namespace tavlo::test {

// Antialiased drawing is not bit-exact across CPUs: Qt's rasteriser picks SIMD paths by CPU,
// and an edge pixel may come out one or two levels apart. Two renders of the same picture match
// when no channel of any pixel differs by more than kChannelTolerance levels (of 255) and at most
// kDifferingPixelsPerMille of the pixels differ at all. A changed drawing differs by far more:
// a moved edge changes whole rows by tens of levels.
inline constexpr int kChannelTolerance = 8;
inline constexpr int kDifferingPixelsPerMille = 10;

// Empty when the pictures match within the tolerance, otherwise what differs.
inline QString imageDifference(const QImage& expected, const QImage& actual) {
    if (expected.size() != actual.size()) {
        return QStringLiteral("size %1x%2, expected %3x%4")
            .arg(actual.width())
            .arg(actual.height())
            .arg(expected.width())
            .arg(expected.height());
    }
    const QImage a = expected.convertToFormat(QImage::Format_ARGB32);
    const QImage b = actual.convertToFormat(QImage::Format_ARGB32);
    int differing = 0;
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            if (p == q) continue;
            ++differing;
            largest =
                std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                          std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
        }
    }
    const long long pixels = static_cast<long long>(a.width()) * a.height();
    if (largest <= kChannelTolerance && differing * 1000LL <= kDifferingPixelsPerMille * pixels)
        return {};
    return QStringLiteral("%1 of %2 pixels differ, by up to %3 levels in a channel")
        .arg(differing)
        .arg(pixels)
        .arg(largest);
}

}  // namespace tavlo::test
