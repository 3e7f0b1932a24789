#include "font_source.h"

#include "glyph/installed_fonts.h"

#include <QFileInfo>
#include <QFontDatabase>

#include <stdexcept>

namespace tavlo::mkfont {

QString drawableFamily(const QString& familyOrFile) {
    if (QFileInfo(familyOrFile).isFile()) {
        const int id = QFontDatabase::addApplicationFont(familyOrFile);
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        if (id < 0 || families.isEmpty())
            throw std::runtime_error("not a font file Qt can read: " + familyOrFile.toStdString());
        return families.first();
    }
    // Qt lists a family under the locale's name only; Qt finds a family by any of its names.
    if (!isInstalledFamily(familyOrFile))
        throw std::runtime_error("no installed font family " + familyOrFile.toStdString());
    return familyOrFile;
}

}  // namespace tavlo::mkfont
