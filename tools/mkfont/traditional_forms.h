#pragma once

#include <QHash>
#include <QList>
#include <QString>

namespace tavlo::mkfont {

// The OpenCC configuration of the simplified-to-traditional conversion.
inline const QString kSimplifiedToTraditional = QStringLiteral("s2t.json");

// Simplified character -> its common traditional form: each character converted alone by
// OpenCC, whose character table lists the common form first (当 -> 當, 么 -> 麼, while 了 出 只
// 同 家 合 向 才 回 面 表 stay themselves). A character the conversion leaves as it is is left
// out. Throws std::runtime_error when the configuration cannot be opened.
QHash<char32_t, char32_t> traditionalFormsOf(const QList<char32_t>& characters,
                                             const QString& config = kSimplifiedToTraditional);

}  // namespace tavlo::mkfont
