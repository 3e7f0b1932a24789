#pragma once

#include <QStringList>

namespace tavlo {

// The entries of the font name list, in list order. Each entry is the face name handed to the
// font object as it stands: trailing blanks and the repeated entries belong to the list.
const QStringList& fontNameEntries();
// The entries of the font size list: "12" down to "8".
const QStringList& fontSizeEntries();

// The entries chosen at start-up: "黑体" and "12".
inline constexpr int kStartFontNameIndex = 28;
inline constexpr int kStartFontSizeIndex = 0;

}  // namespace tavlo
