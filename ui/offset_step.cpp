#include "offset_step.h"

namespace tavlo {

QString offsetStepUpText(int v) {
    return QStringLiteral("  ") + (v > 15 ? QStringLiteral("16") : QString::number(v + 1));
}

QString offsetStepDownText(int v) {
    return QStringLiteral(" ") + (v < -15 ? QStringLiteral("-16") : QString::number(v - 1));
}

}  // namespace tavlo
