/*
 * Turns the flags of a pre-flight check into the texts a user reads, in Chinese and in English.
 * preflightQuestion joins the pieces in a fixed order: the font files that are missing or empty,
 * the flagged characters with a reason in each language, the note on closing line breaks, then the
 * question itself. Nothing is kept between calls, and flags are read in the order of the list.
 * What a flag's detail means depends on its kind: a number of dots for lost ink, a file name for
 * the three font-file kinds; the other kinds do not use it here.
 */
#include "glyph/glyph_preflight.h"

#include "common/user_messages.h"
#include "glyph/character_names.h"
#include "glyph/glyph_preflight_text.h"

#include <QSet>

namespace tavlo {

QString chineseReason(const FlaggedCharacter& f) {
    switch (f.flag) {
        case GlyphFlag::NotInFont:
            return QStringLiteral("所选字体没有此字，由替代字体绘出");
        case GlyphFlag::LosesInk:
            return QStringLiteral("字形超出点阵，丢失 %1 个点").arg(f.detail);
        case GlyphFlag::NotInCodePage:
            return QStringLiteral("GBK 无此字，将发送“?”");
        case GlyphFlag::BlankWideCell:
            return QStringLiteral("GBK 无此字，将发送一个全角空白格");
        case GlyphFlag::EmptyRecord:
            return QStringLiteral("字体文件中此字为空白");
        case GlyphFlag::FontFileMissing:
            return QStringLiteral("字体文件 %1 缺失").arg(f.detail);
        case GlyphFlag::FontFileEmpty:
            return QStringLiteral("字体文件 %1 为空").arg(f.detail);
        case GlyphFlag::FontFileUnreadable:
            // The flag carries one system reason, so the same text goes in for both languages;
            // englishReason makes the same call and takes the other half of the result.
            return fontFileUnreadableMessage(f.detail, {f.systemMessage, f.systemMessage}).chinese;
    }
    return {};
}

QString englishReason(const FlaggedCharacter& f) {
    switch (f.flag) {
        case GlyphFlag::NotInFont:
            return QStringLiteral("the chosen font lacks it: a fallback font draws it");
        case GlyphFlag::LosesInk:
            return QStringLiteral("its drawing passes the cell's edges: %1 dots lost")
                .arg(f.detail);
        case GlyphFlag::NotInCodePage:
            return QStringLiteral("GBK cannot hold it: a question mark is sent");
        case GlyphFlag::BlankWideCell:
            return QStringLiteral("GBK cannot hold it: a blank full-width cell is sent");
        case GlyphFlag::EmptyRecord:
            return QStringLiteral("its font-file record is blank");
        case GlyphFlag::FontFileMissing:
            return QStringLiteral("the font file %1 is missing").arg(f.detail);
        case GlyphFlag::FontFileEmpty:
            return QStringLiteral("the font file %1 is empty").arg(f.detail);
        case GlyphFlag::FontFileUnreadable:
            return fontFileUnreadableMessage(f.detail, {f.systemMessage, f.systemMessage}).english;
    }
    return {};
}

QString readableCharacter(const FlaggedCharacter& f) {
    // Counted in code points, because a surrogate pair is two QChars but one character. A string
    // of several code points comes back unchanged.
    const QList<uint> codes = f.character.toUcs4();
    // Besides the blanks, controls and format characters, those the name table knows show
    // nothing by themselves (a variation selector, a filler).
    if (codes.size() == 1 &&
        (preflight::showsNoInk(codes.front()) || !characterName(codes.front()).isEmpty()))
        return codePointLabel(codes.front());
    return f.character;
}

QStringList darkFontFiles(const QList<FlaggedCharacter>& flags, bool english) {
    QStringList files;
    QSet<QString> seen;
    for (const FlaggedCharacter& f : flags) {
        const bool missing = f.flag == GlyphFlag::FontFileMissing;
        // The first flag of a file makes its entry: twenty characters that need the same missing
        // file give one entry. Flags of other kinds are passed over.
        if ((!missing && f.flag != GlyphFlag::FontFileEmpty) || seen.contains(f.detail)) continue;
        seen.insert(f.detail);
        const QString state =
            english ? (missing ? QStringLiteral(" (missing)") : QStringLiteral(" (empty)"))
                    : (missing ? QStringLiteral("（缺失）") : QStringLiteral("（为空）"));
        files << f.detail + state;
    }
    return files;
}

const FlaggedCharacter* unreadableFontFile(const QList<FlaggedCharacter>& flags) {
    // The result points into the caller's list, so it holds only while that list lives and is not
    // changed.
    for (const FlaggedCharacter& f : flags)
        if (f.flag == GlyphFlag::FontFileUnreadable) return &f;
    return nullptr;
}

QString preflightQuestion(const QList<FlaggedCharacter>& flags, const PreflightNotes& notes,
                          int shown) {
    QStringList lines;
    const QStringList files = darkFontFiles(flags);
    if (!files.isEmpty()) {
        // The list is built twice because the state words inside the entries differ by language;
        // the order of the files is the same in both.
        const MessageLines dark =
            darkFontFilesMessage(files, darkFontFiles(flags, true), QString(), true);
        lines << dark.chinese << dark.english;
    }
    if (!flags.isEmpty())
        lines << QStringLiteral(
            "以下字符在标牌上将显示不正确 / These characters will not show as typed:");
    // With 15 flags and `shown` at 12, twelve lines follow and a last one tells of 3 more; with 12
    // flags or fewer that last line is left out.
    const int listed = std::min<int>(static_cast<int>(flags.size()), shown);
    for (int i = 0; i < listed; ++i) {
        const FlaggedCharacter& f = flags.at(i);
        const QString name = readableCharacter(f);
        // A code point label gets a space in place of quotation marks, so that it is not taken for
        // text the user typed.
        const QString quoted = name == f.character ? QStringLiteral("“%1”").arg(name)
                                                   : QStringLiteral(" %1").arg(name);
        // The position goes in first, then the three texts in one call, which Qt fills in a single
        // pass: a percent sign followed by a digit inside a reason is not taken for a place
        // marker.
        lines << QStringLiteral("第 %1 个字符%2：%3 / %4")
                     .arg(f.position)
                     .arg(quoted, chineseReason(f), englishReason(f));
    }
    if (flags.size() > listed)
        lines << QStringLiteral("……另有 %1 个 / and %1 more").arg(flags.size() - listed);
    if (notes.closingBreaks > 0) {
        const NoteText note = closingBreaksNote(notes.closingBreaks);
        lines << note.chinese << note.english;
    }
    // With no unusual space there is nothing to replace, so the plain question ends the text here
    // and the three choices below are not offered. For an empty flag list and empty notes the
    // result is this question alone.
    if (notes.unusualSpaces == 0) {
        lines << QStringLiteral("是否继续下载？\r\nDownload anyway?");
        return lines.join(QStringLiteral("\r\n"));
    }
    lines << QStringLiteral(
                 "替换：把 %1 个特殊空格换成普通空格（标牌上的半角空白格）后下载；"
                 "照原样：按原文下载；取消：不下载。")
                 .arg(notes.unusualSpaces);
    lines << QStringLiteral(
                 "Replace: put an ordinary space (a half-width blank cell on the sign) "
                 "for the %1 unusual %2, then download; As is: download the text as "
                 "it stands; Cancel: download nothing.")
                 .arg(notes.unusualSpaces)
                 .arg(notes.unusualSpaces == 1 ? QStringLiteral("space")
                                               : QStringLiteral("spaces"));
    return lines.join(QStringLiteral("\r\n"));
}

}  // namespace tavlo
