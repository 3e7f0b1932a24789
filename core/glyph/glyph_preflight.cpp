#include "glyph/glyph_preflight.h"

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
        case GlyphFlag::EmptyRecord:
            return QStringLiteral("字体文件中此字为空白");
        case GlyphFlag::FontFileMissing:
            return QStringLiteral("字体文件 %1 缺失").arg(f.detail);
        case GlyphFlag::FontFileEmpty:
            return QStringLiteral("字体文件 %1 为空").arg(f.detail);
        case GlyphFlag::FontFileUnreadable:
            return QStringLiteral("字体文件 %1 读不出（%2）").arg(f.detail, f.systemMessage);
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
        case GlyphFlag::EmptyRecord:
            return QStringLiteral("its font-file record is blank");
        case GlyphFlag::FontFileMissing:
            return QStringLiteral("the font file %1 is missing").arg(f.detail);
        case GlyphFlag::FontFileEmpty:
            return QStringLiteral("the font file %1 is empty").arg(f.detail);
        case GlyphFlag::FontFileUnreadable:
            return QStringLiteral("the font file %1 cannot be read (%2)")
                .arg(f.detail, f.systemMessage);
    }
    return {};
}

QStringList darkFontFiles(const QList<FlaggedCharacter>& flags, bool english) {
    QStringList files;
    QSet<QString> seen;
    for (const FlaggedCharacter& f : flags) {
        const bool missing = f.flag == GlyphFlag::FontFileMissing;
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
    for (const FlaggedCharacter& f : flags)
        if (f.flag == GlyphFlag::FontFileUnreadable) return &f;
    return nullptr;
}

QString preflightQuestion(const QList<FlaggedCharacter>& flags, int shown) {
    QStringList lines;
    const QStringList files = darkFontFiles(flags);
    if (!files.isEmpty()) {
        lines << QStringLiteral("缺少字体文件，用到它们的字符将是暗的：%1")
                     .arg(files.join(QStringLiteral("、")));
        lines << QStringLiteral("Font files missing or empty, their characters will be dark: %1")
                     .arg(darkFontFiles(flags, true).join(QStringLiteral(", ")));
    }
    lines << QStringLiteral(
        "以下字符在标牌上将显示不正确 / These characters will not show as typed:");
    const int listed = std::min<int>(static_cast<int>(flags.size()), shown);
    for (int i = 0; i < listed; ++i) {
        const FlaggedCharacter& f = flags.at(i);
        lines << QStringLiteral("第 %1 个字符“%2”：%3 / %4")
                     .arg(f.position)
                     .arg(f.character, chineseReason(f), englishReason(f));
    }
    if (flags.size() > listed)
        lines << QStringLiteral("……另有 %1 个 / and %1 more").arg(flags.size() - listed);
    lines << QStringLiteral("是否继续下载？\r\nDownload anyway?");
    return lines.join(QStringLiteral("\r\n"));
}

}  // namespace tavlo
