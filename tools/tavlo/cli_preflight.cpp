/*
 * Decides, before a download starts, whether the font files can supply the glyphs a text needs,
 * and prints the reason to stderr in Chinese and then English when they cannot.
 */
#include "cli_preflight.h"

#include "common/user_messages.h"
#include "glyph/font_file_glyph_source.h"
#include "glyph/font_lookup.h"

#include <QDir>

#include <cstdio>

namespace tavlo::cli {

bool fontFilesReady(const QString& folder, int style, const QString& text, bool allowDark) {
    const QList<FlaggedCharacter> flags = checkFontFileGlyphs(text, folder, style);
    // Tested before dark files because --allow-dark does not excuse an unreadable file: this path
    // returns false whatever `allowDark` says.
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
    // Printed in both cases. Without `allowDark` the message adds the hint about the option and
    // the result is false; with it the same files are only named and the command goes on.
    const MessageLines message = darkFontFilesMessage(
        dark, darkFontFiles(flags, true), where, allowDark,
        allowDark ? QString()
                  : QStringLiteral(" (--allow-dark sends their characters as dark cells)"));
    std::fprintf(stderr, "%s\n%s\n", message.chinese.toUtf8().constData(),
                 message.english.toUtf8().constData());
    return allowDark;
}

}  // namespace tavlo::cli
