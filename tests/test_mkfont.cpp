#include "font_file_cells.h"
#include "glyph/code_page.h"
#include "glyph/font_record.h"
#include "run_program.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cctype>

using namespace tavlo;
using namespace tavlo::test;

namespace {

const QString kMkfont = QStringLiteral(TAVLO_BIN_DIR "/tavlo-mkfont");
const QString kUnifontHex = QStringLiteral("/usr/share/unifont/unifont.hex");

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The glyph of one code point as GNU Unifont's .hex source has it.
QByteArray unifontGlyph(char32_t ch) {
    const QByteArray key =
        QByteArray::number(static_cast<uint>(ch), 16).toUpper().rightJustified(4, '0') + ':';
    for (const QByteArray& line : readAll(kUnifontHex).split('\n'))
        if (line.startsWith(key)) return QByteArray::fromHex(line.mid(key.size()));
    return {};
}

bool blank(const QByteArray& record) {
    return record.count('\0') == record.size();
}

class MadeFonts : public ::testing::Test {
  protected:
    // Made once for the suite. A writer that fails, crashes or runs out of time fails every test
    // here: a font set that was never made is a failure to see, not a case to skip.
    static void SetUpTestSuite() {
        dir_ = new QTemporaryDir;
        const ProgramResult made =
            runProgram(kMkfont, {"--output-dir", dir_->path()}, kSlowProgramTimeoutMs);
        makeError_ = made.exitCode == 0 ? QString() : made.failure();
    }
    static void TearDownTestSuite() {
        delete dir_;
        dir_ = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(makeError_.isEmpty()) << makeError_.toStdString(); }
    static QByteArray file(FontFile f) {
        return readAll(QDir(dir_->path()).filePath(fontFileName(f)));
    }
    // The record a character's glyph is read from, in the file of its style.
    static QByteArray recordOf(QChar ch, BlockAStyle style) {
        const auto where = fontRecordFor(ansiCode(ch), static_cast<int>(style));
        const int size = fontRecordSize(where->file);
        return file(where->file).mid(static_cast<qsizetype>(where->index) * size, size);
    }
    static QByteArray recordAt(FontFile f, int lead, int trail) {
        const auto where = fontRecordFor(lead * 256 + trail - 65536, f == FontFile::Fs16     ? 2
                                                                     : f == FontFile::Hzk16s ? 1
                                                                                             : 0);
        EXPECT_EQ(where->file, f);
        return file(f).mid(static_cast<qsizetype>(where->index) * 32, 32);
    }

    static QTemporaryDir* dir_;
    static inline QString makeError_;
};
QTemporaryDir* MadeFonts::dir_ = nullptr;

}  // namespace

TEST_F(MadeFonts, FilesHaveTheirFixedSizes) {
    EXPECT_EQ(file(FontFile::Asc16).size(), 256 * 16);
    EXPECT_EQ(file(FontFile::Hzk16Gbk).size(), 23940 * 32);
    EXPECT_EQ(file(FontFile::Hzk16s).size(), 8836 * 32);
    EXPECT_EQ(file(FontFile::Fs16).size(), 8836 * 32);
}

TEST_F(MadeFonts, TheBuildLeavesTheFilesBesideThePrograms) {
    for (FontFile f : {FontFile::Asc16, FontFile::Hzk16Gbk, FontFile::Hzk16s, FontFile::Fs16})
        EXPECT_EQ(readAll(QStringLiteral(TAVLO_BIN_DIR "/") + fontFileName(f)), file(f))
            << fontFileName(f).toStdString();
}

TEST_F(MadeFonts, CapitalAIsUnifontsGlyph) {
    const QByteArray a = recordOf(QChar('A'), BlockAStyle::Hei);
    EXPECT_EQ(a, unifontGlyph('A'));
    EXPECT_FALSE(blank(a));
}

TEST_F(MadeFonts, EachStyleHasItsOwnDesign) {
    const QByteArray song = recordOf(QChar(0x4E2D), BlockAStyle::Song);  // 中
    const QByteArray hei = recordOf(QChar(0x4E2D), BlockAStyle::Hei);
    const QByteArray traditional = recordOf(QChar(0x4E2D), BlockAStyle::Traditional);
    EXPECT_FALSE(blank(song));
    EXPECT_FALSE(blank(hei));
    EXPECT_FALSE(blank(traditional));
    EXPECT_EQ(song, unifontGlyph(0x4E2D));
    EXPECT_NE(hei, song);
    // 中 is written the same way in traditional characters: the 繁体 record is Unifont's 中.
    EXPECT_EQ(traditional, song);
}

// FS16 holds the common traditional form of each simplified character: the one a reader of
// traditional text expects, not the first variant Unihan lists in code-point order (了 is not 瞭,
// 出 not 齣, 当 not 噹).
TEST_F(MadeFonts, TraditionalFileHoldsTheCommonTraditionalForm) {
    const struct {
        const char* simplified;
        const char* traditional;
    } cases[] = {
        // Characters that are their own traditional form.
        {"了", "了"},
        {"出", "出"},
        {"只", "只"},
        {"同", "同"},
        {"家", "家"},
        {"合", "合"},
        {"向", "向"},
        {"才", "才"},
        {"回", "回"},
        {"面", "面"},
        {"表", "表"},
        {"中", "中"},
        {"系", "系"},
        {"松", "松"},
        {"借", "借"},
        {"卷", "卷"},
        {"胡", "胡"},
        {"制", "制"},
        // Characters with one common traditional form.
        {"当", "當"},
        {"么", "麼"},
        {"台", "臺"},
        {"国", "國"},
        {"发", "發"},
        {"后", "後"},
        {"干", "幹"},
        {"历", "歷"},
        {"云", "雲"},
        {"冲", "衝"},
        {"尽", "盡"},
        {"范", "範"},
        {"复", "復"},
        {"获", "獲"},
        {"适", "適"},
        {"准", "準"},
        {"余", "餘"},
        {"斗", "鬥"},
        {"团", "團"},
        {"须", "須"},
        {"划", "劃"},
        {"党", "黨"},
        {"几", "幾"},
        {"号", "號"},
        {"丑", "醜"},
        {"叶", "葉"},
        {"万", "萬"},
        {"与", "與"},
        {"业", "業"},
        {"东", "東"},
        {"临", "臨"},
        {"乐", "樂"},
        {"书", "書"},
        {"买", "買"},
        {"乱", "亂"},
        {"营", "營"},
    };
    QHash<char32_t, QByteArray> unifont;
    for (const QByteArray& line : readAll(kUnifontHex).split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon > 0) unifont.insert(line.left(colon).toUInt(nullptr, 16), line.mid(colon + 1));
    }
    for (const auto& c : cases) {
        const QString simplified = QString::fromUtf8(c.simplified);
        const char32_t traditional = QString::fromUtf8(c.traditional).toUcs4().front();
        const QByteArray record = recordOf(simplified.front(), BlockAStyle::Traditional);
        EXPECT_EQ(record, QByteArray::fromHex(unifont.value(traditional)))
            << c.simplified << " should be drawn as " << c.traditional;
    }
}

// 黑体 has even strokes: no stroke is thicker than 2 dots, and the vertical strokes are 2 dots wide
// (drawn straight from outlines, 书 华 民 飞 mixed 1- and 2-dot stems within one glyph).
TEST_F(MadeFonts, HeiStrokesAreEven) {
    const QString sample = QStringLiteral("书华民飞欢迎光临营业中国发后当时间东西南北店饭馆特价");
    int stemDots = 0, wideStemDots = 0;
    for (QChar ch : sample) {
        const QByteArray record = recordOf(ch, BlockAStyle::Hei);
        const RowBitmap rows = rowsOfRecord<RowBitmap>(record);
        const auto ink = [&](int r, int c) {
            return r >= 0 && r < 16 && c >= 0 && c < 16 && rows.ink(r, c);
        };
        for (int r = 0; r < 16; ++r) {
            for (int c = 0; c < 16; ++c) {
                if (!ink(r, c)) continue;
                int left = c, right = c, up = r, down = r;
                while (ink(r, left - 1)) --left;
                while (ink(r, right + 1)) ++right;
                while (ink(up - 1, c)) --up;
                while (ink(down + 1, c)) ++down;
                const int across = right - left + 1, tall = down - up + 1;
                // No 3 x 3 block is solid: a crossing of two strokes is no thicker either.
                bool solid = true;
                for (int dr = 0; dr < 3; ++dr)
                    for (int dc = 0; dc < 3; ++dc) solid = solid && ink(r + dr, c + dc);
                EXPECT_FALSE(solid) << int(ch.unicode()) << " at " << r << "," << c;
                if (tall >= 4 && across <= 2) {
                    ++stemDots;
                    wideStemDots += across == 2;
                }
            }
        }
    }
    ASSERT_GT(stemDots, 200);
    EXPECT_GE(wideStemDots * 10, stemDots * 9) << wideStemDots << " of " << stemDots;
    // And the three styles are three designs.
    EXPECT_NE(recordOf(u'书', BlockAStyle::Hei), recordOf(u'书', BlockAStyle::Song));
}

TEST_F(MadeFonts, CodesWithoutACharacterStayBlank) {
    EXPECT_TRUE(blank(file(FontFile::Asc16).mid(0x00 * 16, 16)));  // a control code
    EXPECT_TRUE(blank(file(FontFile::Asc16).mid(0x81 * 16, 16)));  // a lead byte alone
    for (FontFile f : {FontFile::Hzk16Gbk, FontFile::Hzk16s, FontFile::Fs16}) {
        SCOPED_TRACE(fontFileName(f).toStdString());
        EXPECT_TRUE(blank(recordAt(f, 0xAA, 0xA1)));   // user-defined area
        EXPECT_TRUE(blank(recordAt(f, 0xD7, 0xFA)));   // unassigned after the last hanzi of row 55
        EXPECT_FALSE(blank(recordAt(f, 0xB0, 0xA1)));  // 啊
    }
    EXPECT_FALSE(blank(recordAt(FontFile::Hzk16Gbk, 0x81, 0x40)));  // 丂, block C
}

TEST(Mkfont, AnotherFontMakesAnotherDesignWithoutBorrowedGlyphs) {
    QTemporaryDir dir;
    const QString dejavu = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    if (!QFileInfo::exists(dejavu)) GTEST_SKIP() << "DejaVu Sans is not installed";
    const ProgramResult made =
        runProgram(kMkfont, {"-o", dir.path(), "--font", dejavu}, kSlowProgramTimeoutMs);
    ASSERT_EQ(made.exitCode, 0) << made.err.toStdString();
    const QByteArray asc16 = readAll(dir.filePath("asc16"));
    const QByteArray a = asc16.mid('A' * 16, 16);
    EXPECT_FALSE(blank(a));
    EXPECT_NE(a, QByteArray::fromHex("0000000018242442427E424242420000"));
    // DejaVu Sans has no hanzi, and no other font stands in for it.
    const auto zhong = fontRecordFor(ansiCode(QChar(0x4E2D)), 1);
    EXPECT_TRUE(blank(readAll(dir.filePath("HZK16s")).mid(zhong->index * 32, 32)));
}

TEST(Mkfont, AnUnknownFontFailsAndWritesNothing) {
    QTemporaryDir dir;
    const ProgramResult made = runProgram(
        kMkfont, {"-o", dir.path(), "--hei-font", "No Such Font Family 42"}, kSlowProgramTimeoutMs);
    EXPECT_EQ(made.exitCode, 1);
    EXPECT_TRUE(made.err.contains("No Such Font Family 42")) << made.err.toStdString();
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
    EXPECT_EQ(runProgram(kMkfont, {"--no-such-option"}).exitCode, 2);
}

// The build writes the font files in the developer's locale: fontconfig names Zen Hei 文泉驿正黑
// under zh_CN and 文泉驛正黑 under zh_TW, and the files must come out byte for byte as in C. A
// family named on the command line is found by any of its names in each locale. One row per
// locale: each runs the font writer several times, which takes close to a minute a run under the
// sanitizers on a loaded machine, so every row has its own time limit and rows run side by side.
class MkfontInLocale : public ::testing::TestWithParam<QString> {};

TEST_P(MkfontInLocale, WritesTheSameFiles) {
    QTemporaryDir dir;
    const ProgramResult made =
        runProgram(kMkfont, {"-o", dir.path()}, kSlowProgramTimeoutMs, environmentIn(GetParam()));
    ASSERT_EQ(made.exitCode, 0) << made.failure().toStdString();
    for (const char* name : {"asc16", "HZK16.GBK", "HZK16s", "FS16"})
        EXPECT_EQ(readAll(dir.filePath(name)), readAll(QDir(TAVLO_BIN_DIR).filePath(name))) << name;
}

TEST_P(MkfontInLocale, FindsTheHeiFontByEveryName) {
    for (const char* family : {"WenQuanYi Zen Hei", "文泉驿正黑", "文泉驛正黑"}) {
        QTemporaryDir dir;
        const ProgramResult named =
            runProgram(kMkfont, {"-o", dir.path(), "--hei-font", QString::fromUtf8(family)},
                       kSlowProgramTimeoutMs, environmentIn(GetParam()));
        EXPECT_EQ(named.exitCode, 0) << family << "\n" << named.failure().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Locales, MkfontInLocale, ::testing::ValuesIn(kLocales),
                         [](const ::testing::TestParamInfo<QString>& row) {
                             std::string name = row.param.toStdString();
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });
