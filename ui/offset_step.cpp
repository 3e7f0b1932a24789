/*
 * Builds the stepped texts, held within kOffsetRange: stepping up from 16 gives 16 again, after
 * two blanks.
 */
#include "offset_step.h"

#include "glyph/typography.h"

#include <algorithm>

namespace tavlo {

QString offsetStepUpText(int v) {
    return QStringLiteral("  ") + QString::number(std::min(v + 1, kOffsetRange.high));
}

QString offsetStepDownText(int v) {
    return QStringLiteral(" ") + QString::number(std::max(v - 1, kOffsetRange.low));
}

}  // namespace tavlo
