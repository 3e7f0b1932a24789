/*
 * Turns the raw text of command-line options into checked values before a command acts on them.
 * The parsers return an empty optional for text they refuse, while the typography check works the
 * other way round and returns text only when something is wrong. They print nothing and keep no
 * results between calls, so the caller decides how a refusal is reported.
 */
#include "cli_args.h"

#include "common/sign_geometry.h"
#include "glyph/glyph_error.h"
#include "glyph/typography.h"
#include "port/port_discovery.h"

#include <QRegularExpression>

namespace tavlo::cli {

// `why` may be null and is written only on refusal. For a port that is not a COM number comNumber
// keeps its default 1, so signPortOf must look at network and devicePath before it.
std::optional<PortChoice> parsePort(const QString& text, QString* why) {
    // Any COM number: a CLI user may have /dev/ttyUSB20, which the windows do not offer.
    const SignPortReading read = readSignPort(text, kAnyPort, true);
    if (!read.port) {
        if (why) *why = read.error;
        return std::nullopt;
    }
    PortChoice choice;
    if (read.port->isCom()) choice.comNumber = read.port->comNumber;
    choice.devicePath = read.port->devicePath;
    choice.network = read.port->network;
    return choice;
}

std::optional<int> parseSpeed(const QString& text) {
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    if (!ok || !kSignGeometry.holdsSpeed(v)) return std::nullopt;
    return v;
}

QString speedRangeText() {
    return QStringLiteral("%1..%2").arg(kSignGeometry.slowestSpeed).arg(kSignGeometry.fastestSpeed);
}

std::optional<bool> parseOnOff(const QString& text) {
    if (text == QLatin1String("on")) return true;
    if (text == QLatin1String("off")) return false;
    return std::nullopt;
}

std::optional<QDateTime> parseLocalTime(const QString& text) {
    // The pattern fixes the width of each field, and fromString then checks the calendar: 30
    // February passes the pattern but gives no valid date, so both steps are needed.
    static const QRegularExpression shape(
        QStringLiteral("^\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}$"));
    if (!shape.match(text).hasMatch()) return std::nullopt;
    const QDateTime t = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!t.isValid()) return std::nullopt;
    return t;
}

QString typographyUsageError(const QString& size, const QString& vOffset, const QString& hOffset) {
    // One option at a time, so that the message names the option that is wrong.
    const struct {
        const char* option;
        QString FixedTypography::*field;
        const QString& text;
    } options[] = {{"--size", &FixedTypography::size, size},
                   {"--voffset", &FixedTypography::vOffset, vOffset},
                   {"--hoffset", &FixedTypography::hOffset, hOffset}};
    // Each pass starts from fresh controls and fills in one field, so the other two hold their
    // defaults and an exception belongs to the option being tried. With a bad size and a bad
    // offset, only --size is reported.
    for (const auto& o : options) {
        FixedTypography controls;
        controls.*o.field = o.text;
        try {
            readTypography(controls);
        } catch (const GlyphError& e) {
            return QStringLiteral("%1: %2").arg(QLatin1String(o.option), e.english());
        }
    }
    return {};
}

}  // namespace tavlo::cli
