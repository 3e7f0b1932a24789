#include "cli_preflight.h"

#include "common/user_messages.h"
#include "glyph/font_file_glyph_source.h"
#include "glyph/font_lookup.h"
#include "glyph/typography.h"

#include <QDir>

#include <cstdio>

namespace tavlo::cli {

QList<FlaggedCharacter> preflightOf(const GlyphOptions& options, const QString& text) {
    if (options.glyphs == QLatin1String("files"))
        return checkFontFileGlyphs(text, fontFolderOf(options), fontFileStyleIndex(options.style));
    FixedTypography controls;
    controls.name = options.font;
    controls.size = options.size;
    controls.vOffset = options.vOffset;
    controls.hOffset = options.hOffset;
    return checkSystemGlyphs(text, readTypography(controls));
}

bool fontFilesReady(const GlyphOptions& options, const QString& text, bool allowDark) {
    if (options.glyphs != QLatin1String("files")) return true;
    const QString folder = fontFolderOf(options);
    const QList<FlaggedCharacter> flags =
        checkFontFileGlyphs(text, folder, fontFileStyleIndex(options.style));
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
    const MessageLines message = darkFontFilesMessage(
        dark, darkFontFiles(flags, true), where, allowDark,
        allowDark ? QString()
                  : QStringLiteral(" (--allow-dark sends their characters as dark cells)"));
    std::fprintf(stderr, "%s\n%s\n", message.chinese.toUtf8().constData(),
                 message.english.toUtf8().constData());
    return allowDark;
}

}  // namespace tavlo::cli
