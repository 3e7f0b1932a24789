// The glyph pre-flight over tables of texts, with the installed fonts and the built font files.
#include "glyph/character_names.h"
#include "glyph/code_page.h"
#include "glyph/font_substitutes.h"
#include "glyph/glyph_preflight.h"
#include "glyph/glyph_preflight_text.h"
#include "glyph/system_rasteriser.h"
#include "test_files.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace tavlo;
using namespace tavlo::test;

namespace {

const QString kBuiltFonts = QStringLiteral(TAVLO_BIN_DIR);

struct Expected {
    int position;
    const char* character;
    GlyphFlag flag;
};

void expectFlags(const QList<FlaggedCharacter>& got, const std::vector<Expected>& want,
                 const char* what) {
    ASSERT_EQ(got.size(), static_cast<qsizetype>(want.size())) << what;
    for (std::size_t i = 0; i < want.size(); ++i) {
        const FlaggedCharacter& f = got.at(static_cast<qsizetype>(i));
        EXPECT_EQ(f.position, want[i].position) << what;
        EXPECT_EQ(f.character, QString::fromUtf8(want[i].character)) << what;
        EXPECT_EQ(f.flag, want[i].flag) << what << " at " << f.position;
    }
}

}  // namespace

TEST(GlyphPreflight, SystemFontsFlagWhatTheFontLacksAndWhatPassesTheCell) {
    installFontSubstitutes();
    struct Case {
        const char* what;
        const char* text;
        Typography typography;
        std::vector<Expected> flags;
    };
    const Typography defaults{QStringLiteral("黑体"), 12, 0, 0};
    const Case cases[] = {
        {"a shop's sign", "欢迎光临！OPEN Mon 8:00", defaults, {}},
        {"blanks and line breaks", " \r\n\t　", defaults, {}},
        {"an emoji the font lacks", "A😀B", defaults, {{2, "😀", GlyphFlag::NotInFont}}},
        {"hanzi moved far down",
         "中a",
         {QStringLiteral("黑体"), 12, 10, 0},
         {{1, "中", GlyphFlag::LosesInk}, {2, "a", GlyphFlag::LosesInk}}},
        {"hanzi moved right by 8",
         "中",
         {QStringLiteral("黑体"), 12, 0, 8},
         {{1, "中", GlyphFlag::LosesInk}}},
        {"a Latin font has no hanzi",
         "A中",
         {QStringLiteral("Arial"), 12, 0, 0},
         {{2, "中", GlyphFlag::NotInFont}}},
    };
    for (const Case& c : cases)
        expectFlags(checkSystemGlyphs(QString::fromUtf8(c.text), c.typography), c.flags, c.what);
}

class FontFilePreflight : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* name : {"asc16", "HZK16.GBK", "HZK16s", "FS16"})
            ASSERT_TRUE(QFile::copy(QDir(kBuiltFonts).filePath(name), path(name)));
    }
    QString path(const char* name) const { return QDir(dir.path()).filePath(name); }
    QList<FlaggedCharacter> check(const char* text, int style = 1) const {
        return checkFontFileGlyphs(QString::fromUtf8(text), dir.path(), style);
    }
    QTemporaryDir dir;
};

TEST_F(FontFilePreflight, FlagsCharactersGbkLacksAndBlankRecords) {
    expectFlags(check("欢迎光临!OPEN 12元"), {}, "all in the files");
    expectFlags(check("中한A😀"),
                {{2, "한", GlyphFlag::NotInCodePage}, {4, "😀", GlyphFlag::NotInCodePage}},
                "outside GBK");
    // 中 (D6 D0) is record 5029 of HZK16s: blanked, it is flagged; the same text in 宋体 is not.
    QByteArray hei = readFile(path("HZK16s"));
    hei.replace(5029 * 32, 32, QByteArray(32, '\0'));
    writeFile(path("HZK16s"), hei);
    expectFlags(check("A中"), {{2, "中", GlyphFlag::EmptyRecord}}, "blank record");
    expectFlags(check("A中", 0), {}, "the other style's file");
}

TEST_F(FontFilePreflight, NamesTheFilesMissingOrEmptyThatTheTextNeeds) {
    QFile::remove(path("HZK16s"));
    writeFile(path("asc16"), {});
    const QList<FlaggedCharacter> flags = check("中A国 B");
    expectFlags(flags,
                {{1, "中", GlyphFlag::FontFileMissing},
                 {2, "A", GlyphFlag::FontFileEmpty},
                 {3, "国", GlyphFlag::FontFileMissing},
                 {5, "B", GlyphFlag::FontFileEmpty}},
                "missing and empty");
    EXPECT_EQ(darkFontFiles(flags), (QStringList{"HZK16s（缺失）", "asc16（为空）"}));
    EXPECT_EQ(darkFontFiles(flags, true), (QStringList{"HZK16s (missing)", "asc16 (empty)"}));
    const QString question = preflightQuestion(flags);
    EXPECT_TRUE(question.contains(QStringLiteral("HZK16s（缺失）"))) << question.toStdString();
    EXPECT_TRUE(question.contains(QStringLiteral("是否继续下载？")));
    // A text that needs neither file names neither: 宋体 reads HZK16.GBK.
    EXPECT_TRUE(darkFontFiles(check("中国", 0)).isEmpty());
}

TEST_F(FontFilePreflight, AFifoInPlaceOfAFileIsUnreadableAndDoesNotBlock) {
    QFile::remove(path("HZK16s"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("HZK16s")).constData(), 0644), 0);
    const QList<FlaggedCharacter> flags = check("A中");
    const FlaggedCharacter* unreadable = unreadableFontFile(flags);
    ASSERT_NE(unreadable, nullptr);
    EXPECT_EQ(unreadable->position, 2);
    EXPECT_EQ(unreadable->detail, QStringLiteral("HZK16s"));
    EXPECT_EQ(unreadable->systemMessage, QStringLiteral("not a regular file"));
}

// Blank and invisible characters pasted from web pages and chats, which GBK lacks: the font-file
// edition sends each as a question mark, the system-font edition as a blank full-width cell, and
// both pre-flights name them by code point. The blanks and controls GBK holds stay unflagged.
class InvisiblePreflight : public FontFilePreflight {};

TEST_F(InvisiblePreflight, BlanksAndInvisiblesGbkLacksAreFlaggedByCodePointInBothEditions) {
    installFontSubstitutes();
    const Typography defaults{QStringLiteral("黑体"), 12, 0, 0};
    struct Case {
        const char* what;
        char32_t code;
        const char* label;  // as reports name it; empty: GBK holds it, nothing is flagged
        bool unusualSpace;  // an ordinary space may replace it
        // What the system fonts make of it: mostly a blank full cell; a control the fonts lack
        // comes out as the code box of a fallback font.
        GlyphFlag system = GlyphFlag::BlankWideCell;
    };
    const Case cases[] = {
        {"no-break space", 0x00A0, "U+00A0 no-break space", true},
        {"en space", 0x2002, "U+2002 en space", true},
        {"em space", 0x2003, "U+2003 em space", true},
        {"thin space", 0x2009, "U+2009 thin space", true},
        {"narrow no-break space", 0x202F, "U+202F narrow no-break space", true},
        {"zero-width space", 0x200B, "U+200B zero-width space", false},
        {"zero-width joiner", 0x200D, "U+200D zero-width joiner", false},
        {"soft hyphen", 0x00AD, "U+00AD soft hyphen", false},
        {"byte-order mark", 0xFEFF, "U+FEFF zero-width no-break space (byte-order mark)", false},
        {"right-to-left mark", 0x200F, "U+200F right-to-left mark", false},
        {"word joiner", 0x2060, "U+2060 word joiner", false},
        {"line separator", 0x2028, "U+2028 line separator", false},
        {"a tag character outside the BMP", 0xE0041, "U+E0041", false},
        {"a C1 control without a name", 0x0090, "U+0090", false, GlyphFlag::NotInFont},
        {"space", 0x0020, "", false},
        {"tab", 0x0009, "", false},
        {"ideographic space", 0x3000, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString character = characterString(c.code);
        // Hanzi around it: the check of the character alone, whatever the Latin of the font.
        const QString text = QStringLiteral("国") + character + QStringLiteral("中");
        EXPECT_EQ(isUnusualSpace(c.code), c.unusualSpace);
        const QList<FlaggedCharacter> files = checkFontFileGlyphs(text, dir.path(), 1);
        const QList<FlaggedCharacter> system = checkSystemGlyphs(text, defaults);
        if (*c.label == '\0') {
            EXPECT_TRUE(files.isEmpty());
            EXPECT_TRUE(system.isEmpty());
            continue;
        }
        ASSERT_EQ(files.size(), 1);
        ASSERT_EQ(system.size(), 1);
        for (const FlaggedCharacter& f : {files.front(), system.front()}) {
            EXPECT_EQ(f.position, 2);
            EXPECT_EQ(f.character, character);
            EXPECT_EQ(readableCharacter(f), QString::fromUtf8(c.label));
        }
        EXPECT_EQ(files.front().flag, GlyphFlag::NotInCodePage);
        EXPECT_EQ(system.front().flag, c.system);
        // What the download does with it: a question mark's code, so a full cell in the system
        // fonts' edition, and no dot in it when it is flagged blank.
        EXPECT_EQ(ansiCode(c.code), '?');
        RendererSlot slot;
        EXPECT_EQ(drawCharacter(c.code, defaults, slot).inkCount() == 0,
                  c.system == GlyphFlag::BlankWideCell);
    }
}

// Not one of them slips through: every character of Unicode that shows no ink and that GBK lacks
// is flagged by both pre-flights, and nothing else of them.
TEST_F(InvisiblePreflight, EveryBlankOrInvisibleCharacterGbkLacksIsFlagged) {
    installFontSubstitutes();
    QString text;
    QList<int> lacking;  // positions, 1-based
    int position = 0;
    for (char32_t code = 0; code <= 0x10FFFF; ++code) {
        if (QChar::isSurrogate(code) || !preflight::showsNoInk(code)) continue;
        text += characterString(code);
        ++position;
        if (ansiCode(code) == '?') lacking << position;
    }
    // The no-break, en, em and zero-width spaces, soft hyphen, byte-order mark, C1 controls,
    // bidirectional marks, tags: more than a hundred.
    EXPECT_GT(lacking.size(), 100);
    const auto positions = [](const QList<FlaggedCharacter>& flags) {
        QList<int> at;
        for (const FlaggedCharacter& f : flags) at << f.position;
        return at;
    };
    EXPECT_EQ(positions(checkFontFileGlyphs(text, dir.path(), 1)), lacking);
    const QList<FlaggedCharacter> system =
        checkSystemGlyphs(text, Typography{QStringLiteral("黑体"), 12, 0, 0});
    EXPECT_EQ(positions(system), lacking);
    // Blank cells, or the fallback shapes of the controls and signs the chosen font lacks.
    for (const FlaggedCharacter& f : system)
        EXPECT_TRUE(f.flag == GlyphFlag::BlankWideCell || f.flag == GlyphFlag::NotInFont)
            << readableCharacter(f).toStdString();
}

TEST(PreflightNotes, ClosingBreaksAndUnusualSpaces) {
    struct Case {
        const char* what;
        const char* text;
        PreflightNotes notes;
        const char* withSpaces;  // the text with ordinary spaces
    };
    const Case cases[] = {
        {"a plain text", "欢迎光临", {0, 0}, "欢迎光临"},
        {"a file from a Linux editor", "店面转让\n", {1, 0}, "店面转让\n"},
        {"typed with Return at the end", "店面转让\r\n", {2, 0}, "店面转让\r\n"},
        {"two blank lines", "A\r\n\r\n", {4, 0}, "A\r\n\r\n"},
        {"a break inside only", "A\r\nB", {0, 0}, "A\r\nB"},
        {"pasted opening hours", "营业\u00A08:00\u200222:00\n", {1, 2}, "营业 8:00 22:00\n"},
        {"zero-width space is no space to replace", "A\u200BB", {0, 0}, "A\u200BB"},
        {"ideographic space stays", "A\u3000B\u2003", {0, 1}, "A\u3000B "},
        {"nothing", "", {0, 0}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(preflightNotes(text), c.notes);
        EXPECT_EQ(withOrdinarySpaces(text), QString::fromUtf8(c.withSpaces));
    }
}

TEST(PreflightNotes, CodePointLabels) {
    struct Case {
        char32_t code;
        const char* label;
    };
    const Case cases[] = {
        {0x00A0, "U+00A0 no-break space"},
        {0x2002, "U+2002 en space"},
        {0xFEFF, "U+FEFF zero-width no-break space (byte-order mark)"},
        {0x0085, "U+0085 next line"},
        {0x0081, "U+0081"},
        {0xE0001, "U+E0001"},
        {0x3000, "U+3000 ideographic space"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(codePointLabel(c.code), QString::fromUtf8(c.label)) << c.label;
}

// The window's question: the characters by code point, the note on a closing line break, and,
// only when there are unusual spaces, the offer to replace them instead of a yes-or-no.
TEST(PreflightNotes, TheQuestionNamesWhatItFinds) {
    struct Case {
        const char* what;
        const char* text;
        QStringList holds;
        QStringList lacks;
    };
    const Case cases[] = {
        {"pasted spaces and a closing LF",
         "营业\u00A08:00\u200222:00\n",
         {"第 3 个字符 U+00A0 no-break space：GBK 无此字", "第 8 个字符 U+2002 en space",
          "注意：文字以换行结束，标牌上信息的末尾将是 1 个空白格",
          "Note: the text ends with a line break, so the message on the sign ends with 1 blank "
          "cell",
          "替换：把 2 个特殊空格换成普通空格", "for the 2 unusual spaces"},
         {"是否继续下载？"}},
        {"a zero-width space: nothing to replace",
         "A\u200BB",
         {"第 2 个字符 U+200B zero-width space", "是否继续下载？"},
         {"替换", "注意"}},
        {"only a closing line break",
         "店面转让\r\n",
         {"末尾将是 2 个空白格", "ends with 2 blank cells", "是否继续下载？"},
         {"以下字符"}},
    };
    QTemporaryDir dir;
    for (const char* name : {"asc16", "HZK16.GBK", "HZK16s", "FS16"})
        ASSERT_TRUE(QFile::copy(QDir(kBuiltFonts).filePath(name), QDir(dir.path()).filePath(name)));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString text = QString::fromUtf8(c.text);
        const QString question =
            preflightQuestion(checkFontFileGlyphs(text, dir.path(), 1), preflightNotes(text));
        for (const QString& part : c.holds)
            EXPECT_TRUE(question.contains(part)) << part.toStdString() << "\n"
                                                 << question.toStdString();
        for (const QString& part : c.lacks)
            EXPECT_FALSE(question.contains(part)) << part.toStdString() << "\n"
                                                  << question.toStdString();
    }
}
