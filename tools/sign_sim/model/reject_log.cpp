/*
 * Tallies rejects by reason and in bytes beside a bounded list of the latest, and renders the
 * tallies as text.
 */
#include "reject_log.h"

#include <QStringList>

namespace tavlo {

void RejectLog::record(const ParseEvent& reject) {
    // The reason's value is the index, and the array is sized from WrongWeekday, which must
    // therefore stay last in the enum.
    ++counts_[static_cast<std::size_t>(reject.reason)];
    ++total_;
    bytes_ += reject.size;
    // Dropping the oldest entry leaves the tallies above untouched.
    if (recent_.size() == kRecentKept) recent_.pop_front();
    // A copy, not a slice: a slice would keep the whole rejected flood alive.
    recent_.push_back(
        {reject.reason,
         QByteArray(reject.rejected.constData(), std::min(reject.rejected.size(), kBytesKept)),
         reject.size});
}

QString RejectLog::summary() const {
    QStringList lines{QStringLiteral("frames rejected: %1").arg(total_)};
    for (int k = 0; k < kRejectReasonCount; ++k) {
        if (counts_[static_cast<std::size_t>(k)] == 0) continue;
        lines << QStringLiteral("  %1: %2")
                     .arg(QString::fromLatin1(rejectReasonName(static_cast<RejectReason>(k))))
                     .arg(counts_[static_cast<std::size_t>(k)]);
    }
    lines << QStringLiteral("bytes dropped: %1").arg(bytes_);
    return lines.join(QLatin1Char('\n'));
}

}  // namespace tavlo
