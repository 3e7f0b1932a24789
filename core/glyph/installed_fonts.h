#pragma once

#include <QString>

namespace tavlo {

// Whether a font family of that name is installed, by any of its names. A font has a name in
// each language (文泉驿正黑, 文泉驛正黑 and WenQuanYi Zen Hei), and the system hands Qt the one of
// the locale's language: QFontDatabase lists only that one, and its hasFamily() finds the others
// for some families and not for others. Asked of the system's font list instead, so the answer
// is the same in every locale.
bool isInstalledFamily(const QString& name);

}  // namespace tavlo
