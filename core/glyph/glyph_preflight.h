#pragma once

#include "glyph/typography.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace tavlo {

// Why a character of a text will not reach the sign as it looks in the text.
enum class GlyphFlag {
    NotInFont,        // the chosen font lacks it: a fallback font or a replacement shape draws it
    LosesInk,         // part of its drawing falls outside the cell (detail: the dots lost)
    NotInCodePage,    // GBK cannot hold it: the font-file edition sends a question mark
    EmptyRecord,      // its font-file record holds no dot
    FontFileMissing,  // the font file it is read from is not there (detail: the file's name)
    FontFileEmpty,    // that font file holds no bytes (detail: the file's name)
    FontFileUnreadable,  // that font file cannot be read (detail: the file's name and why)
};

struct FlaggedCharacter {
    int position = 0;   // 1-based, in the text's characters as the download counts them
    QString character;  // the character as it stands in the text
    GlyphFlag flag = GlyphFlag::NotInFont;
    QString detail;
    QString systemMessage;  // for a file that cannot be read: the system's reason
    bool operator==(const FlaggedCharacter&) const = default;
};

QString chineseReason(const FlaggedCharacter& flagged);
QString englishReason(const FlaggedCharacter& flagged);

// The pre-flight of the system-font edition: each character of `text` drawn as the download
// draws it with `typography`, flagged when the font lacks it or its drawing loses dots at the
// cell's edges. Blanks and control characters are never flagged.
QList<FlaggedCharacter> checkSystemGlyphs(const QString& text, const Typography& typography);

// The pre-flight of the font-file edition with the font files in `folder` and the style index
// of the style list: characters GBK cannot hold, records without a dot, and files missing,
// empty or unreadable.
QList<FlaggedCharacter> checkFontFileGlyphs(const QString& text, const QString& folder,
                                            int styleIndex);

// The font files of the flags that are missing or empty, each once, in order of appearance:
// "HZK16s（缺失）", "asc16（为空）"...
QStringList darkFontFiles(const QList<FlaggedCharacter>& flags, bool english = false);
// The first flag of a file that cannot be read, or null.
const FlaggedCharacter* unreadableFontFile(const QList<FlaggedCharacter>& flags);

// The question before a download that would send these characters: one line per character
// (the first `shown` of them, then how many more), then "go on?", Chinese and English.
QString preflightQuestion(const QList<FlaggedCharacter>& flags, int shown = 12);

}  // namespace tavlo
