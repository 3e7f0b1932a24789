// The glyph pre-flight over tables of texts, with the installed fonts and the built font files.
#include "glyph/code_page.h"
#include "glyph/font_substitutes.h"
#include "glyph/glyph_preflight.h"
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
