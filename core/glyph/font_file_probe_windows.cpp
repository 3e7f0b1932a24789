/*
 * Classifies a font file path from its metadata without opening it, testing existence first
 * because isFile is also false for nothing.
 */
#include "glyph/font_file_probe.h"

#include <QFileInfo>

namespace tavlo {

FontFileStatus probeFontFile(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists()) return {FontFileState::Missing, 0, {}, {}};
    if (!info.isFile())
        return {FontFileState::NotRegular, 0, notRegularFontFile().english, notRegularFontFile()};
    return {FontFileState::Regular, info.size(), {}, {}};
}

}  // namespace tavlo
