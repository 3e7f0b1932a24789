#include "glyph/installed_fonts.h"

#include <fontconfig/fontconfig.h>

namespace tavlo {

bool isInstalledFamily(const QString& name) {
    if (name.trimmed().isEmpty()) return false;
    // FcFontList matches a family against every name of each font, whatever the locale.
    FcPattern* pattern = FcPatternCreate();
    const QByteArray utf8 = name.trimmed().toUtf8();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(utf8.constData()));
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
    FcFontSet* fonts = FcFontList(nullptr, pattern, objects);
    const bool found = fonts && fonts->nfont > 0;
    if (fonts) FcFontSetDestroy(fonts);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    return found;
}

}  // namespace tavlo
