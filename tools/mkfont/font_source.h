#pragma once

#include <QString>

namespace tavlo::mkfont {

// The family a font is drawn by, from a path to a TTF/OTF/TTC file (its first face, loaded into
// this program) or the name of an installed family. A name is found by any of the family's
// names in any locale: under zh_CN Qt lists Zen Hei as 文泉驿正黑, and "WenQuanYi Zen Hei" still
// finds and draws it.
// Needs a QGuiApplication. Throws std::runtime_error when neither is found.
QString drawableFamily(const QString& familyOrFile);

}  // namespace tavlo::mkfont
