/*
 * Checks which record of which font file a character's cell comes from, and what happens when that
 * file is absent, short or unreadable. The tests write tagged files into a temporary folder, ask
 * FontFileGlyphSource for a cell and compare it with the cell encoded from the expected record.
 * The fixture's style_ reaches the source through a callback, so assigning it is enough to change
 * the style. Two outcomes are kept apart: a record that is not there gives a dark cell, while a
 * failure to read raises FontFileError.
 */
#include "font_file_cells.h"
#include "glyph/cell_encoding.h"
#include "glyph/code_page.h"
#include "glyph/font_file_glyph_source.h"
#include "glyph/font_lookup.h"
#include "glyph/font_record.h"
#include "test_files.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace tavlo;
using namespace tavlo::test;

namespace {

constexpr int kAsc16Records = 256;
// Three blocks laid end to end: 94 * 94 = 8836 records with both bytes from A1 up, then 32 * 94 =
// 3008 with lead bytes 81 to A0, then 126 * 96 = 12096 with trail bytes below A1. The sum is
// 23940, and the second and third blocks start at 8836 and 11844.
constexpr int kHzk16GbkRecords = 23940;
constexpr int kBlockARecords = 8836;

// A record that names where it came from: the file's tag, then its index, then a closing
// byte, so that no record is blank and no two records are alike.
QByteArray taggedRecord(FontFile file, int index) {
    QByteArray record(fontRecordSize(file), '\0');
    // The tags differ only while the enumerators stay below 16, since they are or-ed into the low
    // half of 0xF0. The index follows high byte first: 1410 is 0x0582, so that record carries 05
    // 82.
    record[0] = static_cast<char>(0xF0 | static_cast<int>(file));
    record[1] = static_cast<char>(index >> 8);
    record[2] = static_cast<char>(index & 0xFF);
    record[record.size() - 1] = static_cast<char>(0x81);
    return record;
}

// Record i lands at i times the record size, so a file of n records holds the indexes 0 to n - 1;
// the too-short cases rely on this.
void writeTaggedFile(const QString& folder, FontFile file, int records) {
    QByteArray bytes;
    for (int i = 0; i < records; ++i) bytes += taggedRecord(file, i);
    writeFile(QDir(folder).filePath(fontFileName(file)), bytes);
}

// Expected cells pass through encodeFullCell themselves, so the tests that use them check which
// record was chosen, not how its dots are packed. The top left dot test pins the packing with
// literal bytes.
ColumnGlyph fullCellOf(const QByteArray& record) {
    return encodeFullCell(rowsOfRecord<RowBitmap>(record));
}

HalfColumnGlyph halfCellOf(const QByteArray& record) {
    return encodeHalfCell(rowsOfRecord<HalfRowBitmap>(record));
}

// The code is the 16-bit value read as a signed number: B0 A1 is 45217, and less 65536 gives
// -20319. A double byte code is thus below zero, which keeps it apart from the single byte codes.
int doubleByte(int lead, int trail) {
    return lead * 256 + trail - 65536;
}

// A lit dot is a 0 bit in an encoded cell, so a cell with nothing lit is 0xFF in each byte, not
// zero.
template <std::size_t N>
bool allDark(const std::array<std::uint8_t, N>& glyph) {
    return std::all_of(glyph.cbegin(), glyph.cend(), [](std::uint8_t b) { return b == 0xFF; });
}

class FontFolder : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
    QString folder() const { return dir_.path(); }
    void writeAllFourTagged() {
        writeTaggedFile(folder(), FontFile::Asc16, kAsc16Records);
        writeTaggedFile(folder(), FontFile::Hzk16Gbk, kHzk16GbkRecords);
        writeTaggedFile(folder(), FontFile::Hzk16s, kBlockARecords);
        writeTaggedFile(folder(), FontFile::Fs16, kBlockARecords);
    }

    // dir_ has to stay above source_: members are initialised in the order they are declared, and
    // source_ takes the folder's path from it. The callback holds this and reads style_ at the
    // moment it is called.
    QTemporaryDir dir_;
    int style_ = 1;
    FontFileGlyphSource source_{dir_.path(), [this] { return style_; }};
};

}  // namespace

TEST_F(FontFolder, EachCharacterReadsItsRecordOfTheRightFile) {
    writeAllFourTagged();
    struct Case {
        const char* what;
        int ansiCode;
        int style;
        FontFile file;
        int index;
    };
    // Style picks among three files only for block A: 0 is Hzk16Gbk, 1 is Hzk16s and 2 is Fs16. 啊
    // is B0 A1, so its index is 15 * 94 + 0 = 1410 in whichever of them is read. 81 7E and 81 80
    // are neighbours, 11906 and 11907, because trail byte 7F has no record.
    const Case cases[] = {
        {"啊 宋体", ansiCode(QChar(0x554A)), 0, FontFile::Hzk16Gbk, 1410},
        {"啊 黑体", ansiCode(QChar(0x554A)), 1, FontFile::Hzk16s, 1410},
        {"啊 繁体", ansiCode(QChar(0x554A)), 2, FontFile::Fs16, 1410},
        {"丂 宋体", ansiCode(QChar(0x4E02)), 0, FontFile::Hzk16Gbk, 11844},
        {"丂 黑体", ansiCode(QChar(0x4E02)), 1, FontFile::Hzk16Gbk, 11844},
        {"丂 繁体", ansiCode(QChar(0x4E02)), 2, FontFile::Hzk16Gbk, 11844},
        {"81 80", doubleByte(0x81, 0x80), 1, FontFile::Hzk16Gbk, 11907},
        {"81 7E", doubleByte(0x81, 0x7E), 1, FontFile::Hzk16Gbk, 11906},
        {"81 A1", doubleByte(0x81, 0xA1), 1, FontFile::Hzk16Gbk, 8836},
        {"A0 FE", doubleByte(0xA0, 0xFE), 2, FontFile::Hzk16Gbk, 11843},
        {"FE A0, last of block C", doubleByte(0xFE, 0xA0), 1, FontFile::Hzk16Gbk, 23939},
        {"FE FE, last of block A", doubleByte(0xFE, 0xFE), 1, FontFile::Hzk16s, 8835},
        {"中 黑体", ansiCode(QChar(0x4E2D)), 1, FontFile::Hzk16s, 5029},
        {"A", ansiCode(QChar('A')), 1, FontFile::Asc16, 65},
        {"space", ansiCode(QChar(' ')), 1, FontFile::Asc16, 32},
        {"?", ansiCode(QChar('?')), 1, FontFile::Asc16, 63},
    };
    EXPECT_EQ(doubleByte(0xB0, 0xA1), ansiCode(QChar(0x554A)));
    EXPECT_EQ(doubleByte(0x81, 0x40), ansiCode(QChar(0x4E02)));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        style_ = c.style;
        const QByteArray expected = taggedRecord(c.file, c.index);
        if (c.file == FontFile::Asc16) {
            ASSERT_FALSE(source_.isFullWidth(c.ansiCode));
            EXPECT_EQ(source_.halfCell(char32_t(), c.ansiCode), halfCellOf(expected));
        } else {
            ASSERT_TRUE(source_.isFullWidth(c.ansiCode));
            EXPECT_EQ(source_.fullCell(char32_t(), c.ansiCode), fullCellOf(expected));
        }
    }
}

TEST_F(FontFolder, ACharacterOutsideGbkIsAHalfCellWithTheQuestionMarkOfAsc16) {
    writeAllFourTagged();
    const int code = ansiCode(QChar(0xD55C));  // 한, a Korean syllable
    EXPECT_EQ(code, '?');
    EXPECT_FALSE(source_.isFullWidth(code));
    EXPECT_EQ(source_.halfCell(char32_t(0xD55C), code),
              halfCellOf(taggedRecord(FontFile::Asc16, '?')));
}

TEST_F(FontFolder, TheStyleIsReadWhenEachBlockACharacterIsReached) {
    writeAllFourTagged();
    const int ah = ansiCode(QChar(0x554A));
    style_ = 0;
    // One source serves both look-ups, so a style kept from construction or from the first call
    // would give the same cell twice.
    const ColumnGlyph song = source_.fullCell(char32_t(0x554A), ah);
    style_ = 2;
    const ColumnGlyph traditional = source_.fullCell(char32_t(0x554A), ah);
    EXPECT_EQ(song, fullCellOf(taggedRecord(FontFile::Hzk16Gbk, 1410)));
    EXPECT_EQ(traditional, fullCellOf(taggedRecord(FontFile::Fs16, 1410)));

    // An index the list does not offer leaves block A dark; the other blocks never ask for it.
    style_ = 7;
    EXPECT_TRUE(allDark(source_.fullCell(char32_t(0x554A), ah)));
    EXPECT_EQ(source_.fullCell(char32_t(0x4E02), ansiCode(QChar(0x4E02))),
              fullCellOf(taggedRecord(FontFile::Hzk16Gbk, 11844)));
}

TEST_F(FontFolder, LoadwordFillsOnlyTheBufferOfItsClass) {
    writeAllFourTagged();
    source_.loadword(ansiCode(QChar(0x554A)));
    const ColumnGlyph full = source_.columnGlyph();
    source_.loadword('A');
    EXPECT_EQ(source_.columnGlyph(), full);
    EXPECT_EQ(source_.halfColumnGlyph(), halfCellOf(taggedRecord(FontFile::Asc16, 'A')));
}

TEST_F(FontFolder, MissingEmptyAndTooShortFilesGiveDarkCells) {
    const int ah = ansiCode(QChar(0x554A));
    // Nothing in the folder at all.
    EXPECT_TRUE(allDark(source_.fullCell(char32_t(0x554A), ah)));
    EXPECT_TRUE(allDark(source_.halfCell(char32_t('A'), 'A')));
    EXPECT_FALSE(QFile::exists(QDir(folder()).filePath("HZK16s")))
        << "a look-up leaves no file behind";

    // Empty files.
    for (FontFile f : {FontFile::Asc16, FontFile::Hzk16Gbk, FontFile::Hzk16s, FontFile::Fs16})
        writeFile(QDir(folder()).filePath(fontFileName(f)), {});
    EXPECT_TRUE(allDark(source_.fullCell(char32_t(0x554A), ah)));
    EXPECT_TRUE(allDark(source_.fullCell(char32_t(0x4E02), ansiCode(QChar(0x4E02)))));
    EXPECT_TRUE(allDark(source_.halfCell(char32_t('A'), 'A')));

    // Files that end before the record.
    writeTaggedFile(folder(), FontFile::Hzk16s, 1410);
    // 65 records end with index 64: 'A', which is 65, lies just past the end, while '@', which is
    // 64, is the last one present. In the same way 1410 records stop one short of 啊. The source
    // has already looked here before these files were written, so it must not go by what it found
    // then.
    writeTaggedFile(folder(), FontFile::Asc16, 65);
    EXPECT_TRUE(allDark(source_.fullCell(char32_t(0x554A), ah)));
    EXPECT_TRUE(allDark(source_.halfCell(char32_t('A'), 'A')));
    EXPECT_EQ(source_.halfCell(char32_t('@'), '@'), halfCellOf(taggedRecord(FontFile::Asc16, '@')));
}

TEST_F(FontFolder, AFileCutShortInsideARecordGivesItsBytesThenZeros) {
    QByteArray bytes;
    for (int i = 0; i < 1410; ++i) bytes += taggedRecord(FontFile::Hzk16s, i);
    const QByteArray partial = QByteArray::fromHex("ffee0180c0");
    writeFile(QDir(folder()).filePath("HZK16s"), bytes + partial);

    QByteArray expected = partial;
    // Five bytes are present, so 27 zeros fill the record up to 32. The rows they cover come out
    // dark, and the short read raises no error.
    expected.append(32 - partial.size(), '\0');
    EXPECT_EQ(lookUpFontRecord(folder(), "HZK16s", 32, 1410), expected);
    EXPECT_EQ(source_.fullCell(char32_t(0x554A), ansiCode(QChar(0x554A))), fullCellOf(expected));
}

TEST_F(FontFolder, NamesAreTakenExactly) {
    writeTaggedFile(folder(), FontFile::Asc16, kAsc16Records);
    QFile::rename(QDir(folder()).filePath("asc16"), QDir(folder()).filePath("ASC16"));
    EXPECT_TRUE(allDark(source_.halfCell(char32_t('A'), 'A')));
}

TEST_F(FontFolder, AFontFileThatCannotBeReadIsAnError) {
    // A folder where the file should be: it exists, so it is no missing file, but nothing reads.
    ASSERT_TRUE(QDir(folder()).mkdir("HZK16s"));
    EXPECT_THROW(source_.fullCell(char32_t(0x554A), ansiCode(QChar(0x554A))), FontFileError);
}

// Whatever lies at a font file's path and is not a regular file the look-up can reach is a read
// failure with the system's reason; none of them is taken for a missing file, none blocks (a FIFO
// opened for reading would wait for a writer forever).
TEST_F(FontFolder, WhatIsNoRegularFileIsAReadFailureWithTheSystemsReason) {
    const QString path = QDir(folder()).filePath("HZK16s");
    struct Case {
        const char* what;
        // The cases share one path, so each object is made inside the loop, after the previous one
        // has been removed, and not when the table is built.
        std::function<QString()> make;  // the folder to look in
        const char* reason;
    };
    const Case cases[] = {
        {"FIFO",
         [&] {
             EXPECT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0644), 0);
             return folder();
         },
         "not a regular file"},
        {"link loop",
         [&] {
             EXPECT_TRUE(QFile::link(path, path));
             return folder();
         },
         "Too many levels of symbolic links"},
        {"file where the folder should be",
         [&] {
             // The file itself is returned as the folder, so the look-up goes to HZK16s/HZK16s and
             // fails on the first part.
             writeFile(path, "x");
             return path;
         },
         "Not a directory"},
    };
    for (const Case& c : cases) {
        QFile::remove(path);
        const QString where = c.make();
        try {
            lookUpFontRecord(where, "HZK16s", 32, 1410);
            ADD_FAILURE() << c.what << ": no error";
        } catch (const FontFileError& e) {
            EXPECT_TRUE(e.english().contains(QString::fromUtf8(c.reason)))
                << c.what << ": " << e.english().toStdString();
        }
    }
    QFile::remove(path);
}

TEST_F(FontFolder, AFileBehindAFolderThatMayNotBeSearchedIsAReadFailure) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "root searches every folder whatever its mode: the failure cannot happen "
                        "(the same path is taken by the link loop and ENOTDIR cases above)";
    const QString locked = QDir(folder()).filePath("locked");
    ASSERT_TRUE(QDir(folder()).mkdir("locked"));
    // 2000 records are enough for index 1410, so the file would satisfy the look-up if it could be
    // reached. Mode 0600 lacks the search bit, and without it not even the owner can open what is
    // inside the folder.
    writeFile(QDir(locked).filePath("HZK16s"), QByteArray(32 * 2000, '\x01'));
    ASSERT_EQ(::chmod(QFile::encodeName(locked).constData(), 0600), 0);
    // EXPECT rather than ASSERT lets the test go on to give back the search right, which the
    // temporary folder needs to delete what lies inside.
    EXPECT_THROW(lookUpFontRecord(locked, "HZK16s", 32, 1410), FontFileError);
    ::chmod(QFile::encodeName(locked).constData(), 0700);
}

namespace {

// A font file on a disk that fails: it has the size of a full file, and every read fails.
class FailingDisk : public QIODevice {
  public:
    // QIODevice refuses to read before it is opened, so without this the failure would come from
    // the closed device and readData would not run.
    FailingDisk() { open(QIODevice::ReadOnly); }
    // Record 1410 starts at byte 45120 of 282752, well inside, so it cannot be written off as past
    // the end before a read is tried.
    qint64 size() const override { return qint64(kBlockARecords) * 32; }

  protected:
    qint64 readData(char*, qint64) override {
        setErrorString(QStringLiteral("Input/output error"));
        return -1;
    }
    qint64 writeData(const char*, qint64) override { return -1; }
};

}  // namespace

// No test can make a real disk fail, so the failing read comes from a device that fails.
TEST(FontFileRead, AReadThatFailsIsAnErrorNamingTheFileNotADarkCell) {
    FailingDisk disk;
    try {
        const QByteArray record = readFontRecord(disk, QStringLiteral("/fonts/HZK16s"), 32, 1410);
        ADD_FAILURE() << "a failed read gave a record: " << record.toHex().constData();
    } catch (const FontFileError& e) {
        EXPECT_EQ(e.path(), QStringLiteral("/fonts/HZK16s"));
        EXPECT_TRUE(e.chinese().contains(QStringLiteral("HZK16s"))) << e.chinese().toStdString();
        EXPECT_TRUE(e.english().contains(QStringLiteral("Input/output error")))
            << e.english().toStdString();
    }

    // The same reading from a device that works gives the record.
    QByteArray bytes;
    for (int i = 0; i < 1411; ++i) bytes += taggedRecord(FontFile::Hzk16s, i);
    QBuffer good(&bytes);
    ASSERT_TRUE(good.open(QIODevice::ReadOnly));
    EXPECT_EQ(readFontRecord(good, QStringLiteral("/fonts/HZK16s"), 32, 1410),
              taggedRecord(FontFile::Hzk16s, 1410));
}

TEST_F(FontFolder, TheTopLeftDotOfARecordIsTheFirstBitOfTheCell) {
    QByteArray bytes(kBlockARecords * 32, '\0');
    // Byte 45120 is the first of record 1410, and 0x80 is its leftmost dot. Encoding turns lit
    // into 0, so the first cell byte is 0x7F and the others stay 0xFF.
    bytes[1410 * 32] = static_cast<char>(0x80);
    writeFile(QDir(folder()).filePath("HZK16s"), bytes);
    ColumnGlyph expected;
    expected.fill(0xFF);
    expected[0] = 0x7F;
    EXPECT_EQ(source_.fullCell(char32_t(0x554A), ansiCode(QChar(0x554A))), expected);
}
