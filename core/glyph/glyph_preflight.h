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
    BlankWideCell,    // a blank or invisible character GBK cannot hold: the system-font edition
                      // sends a blank full-width cell for it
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

// The flagged character as a report names it: the character itself, or for one that shows no ink
// (a blank, a control or format character, one the name table holds) its code point and name
// ("U+00A0 no-break space"), since the character itself shows nothing.
QString readableCharacter(const FlaggedCharacter& flagged);

// The pre-flight of the system-font edition: each character of `text` drawn as the download
// draws it with `typography`, flagged when the font lacks it or its drawing loses dots at the
// cell's edges, and the blank and invisible characters GBK lacks (each a blank full-width cell).
// The blanks and control characters GBK holds are never flagged.
QList<FlaggedCharacter> checkSystemGlyphs(const QString& text, const Typography& typography);

// The pre-flight of the font-file edition with the font files in `folder` and the style index
// of the style list: characters GBK cannot hold (blank and invisible ones among them), records
// without a dot, and files missing, empty or unreadable.
QList<FlaggedCharacter> checkFontFileGlyphs(const QString& text, const QString& folder,
                                            int styleIndex);

// The font files of the flags that are missing or empty, each once, in order of appearance:
// "HZK16s（缺失）", "asc16（为空）"...
QStringList darkFontFiles(const QList<FlaggedCharacter>& flags, bool english = false);
// The first flag of a file that cannot be read, or null.
const FlaggedCharacter* unreadableFontFile(const QList<FlaggedCharacter>& flags);

// A blank GBK lacks (no-break, en, em, thin spaces...: the Unicode space separators but the
// space and the ideographic space): an ordinary space leaves the same gap on the sign.
bool isUnusualSpace(char32_t code);
// `text` with an ordinary space for every unusual space.
QString withOrdinarySpaces(const QString& text);

// What the pre-flight says of a text besides its flagged characters.
struct PreflightNotes {
    // The line-break characters (CR, LF) the text ends with: as many blank cells end the message
    // on the sign. A file from a Linux editor ends with a LF.
    int closingBreaks = 0;
    // The unusual spaces of the text, which ordinary spaces could replace.
    int unusualSpaces = 0;
    bool operator==(const PreflightNotes&) const = default;
};
PreflightNotes preflightNotes(const QString& text);

// The note on a text that ends with line breaks, Chinese and English, or empty texts for none.
struct NoteText {
    QString chinese;
    QString english;
};
NoteText closingBreaksNote(int closingBreaks);

// The question before a download: the dark font files, one line per flagged character (the
// first `shown` of them, then how many more) and the notes, Chinese and English. It ends with
// "go on?", or, when the text holds unusual spaces, with the offer to replace them first.
QString preflightQuestion(const QList<FlaggedCharacter>& flags, const PreflightNotes& notes = {},
                          int shown = 12);

}  // namespace tavlo
