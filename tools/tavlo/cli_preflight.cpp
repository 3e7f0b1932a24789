#include "cli_preflight.h"

#include "glyph/font_file_glyph_source.h"
#include "glyph/font_lookup.h"

#include <QDir>

#include <cstdio>

namespace tavlo::cli {

bool fontFilesReady(const QString& folder, int style, const QString& text, bool allowDark) {
    const QList<FlaggedCharacter> flags = checkFontFileGlyphs(text, folder, style);
    if (const FlaggedCharacter* unreadable = unreadableFontFile(flags)) {
        const QString path = QDir(folder).filePath(unreadable->detail);
        const FontFileError error(path, fontFileFailure(path, unreadable->systemMessage));
        std::fprintf(stderr, "%s\n%s\n", error.chinese().toUtf8().constData(),
                     error.english().toUtf8().constData());
        return false;
    }
    const QStringList dark = darkFontFiles(flags);
    if (dark.isEmpty()) return true;
    const QString where = QDir::toNativeSeparators(folder);
    const QString zh = QStringLiteral("%1 中缺少这段文字要用的字体文件：%2，%3")
                           .arg(where, dark.join(QStringLiteral("、")),
                                allowDark ? QStringLiteral("用到它们的字符将是暗的")
                                          : QStringLiteral("未发送任何内容"));
    const QString en =
        QStringLiteral("font files this text needs are missing or empty in %1: %2; %3")
            .arg(where, darkFontFiles(flags, true).join(QStringLiteral(", ")),
                 allowDark ? QStringLiteral("their characters will be dark")
                           : QStringLiteral("nothing was sent (--allow-dark sends their "
                                            "characters as dark cells)"));
    std::fprintf(stderr, "%s\n%s\n", zh.toUtf8().constData(), en.toUtf8().constData());
    return allowDark;
}

}  // namespace tavlo::cli
