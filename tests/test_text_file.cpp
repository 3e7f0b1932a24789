/*
 * Checks how bytes on disk become text and how text goes back to bytes, using fixed tables of
 * inputs and real files in temporary folders, and also covers the clock line and the opening of
 * the instructions. The pure conversions come first, then the choice of encoding for a save, then
 * whole round trips through writeTextFile and readTextFile, then refusals and failures. Nothing is
 * shared between tests: a test that needs files makes its own QTemporaryDir, which is removed when
 * the test ends. Within a test the order often matters, since later steps overwrite the same file
 * or reuse the same recorder.
 */
#include "clock_line.h"
#include "glyph/code_page.h"
#include "instructions.h"
#include "recording_sink.h"
#include "test_files.h"
#include "text/text_box.h"
#include "text/text_file.h"
#include "window_seams.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

using namespace tavlo;
using namespace tavlo::test;

namespace {

// Only decodes the literal as UTF-8. No line end is added or converted, so an expected text must
// spell out each CR and LF itself.
QString crlf(const char* text) {
    return QString::fromUtf8(text);
}

// A refusal becomes a visible marker instead of an empty optional, so a refused input cannot pass
// for an empty text: the "empty file" row passes only if the result is a real, empty string.
QString readBack(const QByteArray& bytes, TextEncoding encoding = TextEncoding::Auto) {
    return textFromFileBytes(bytes, encoding).value_or(QStringLiteral("<not text>"));
}

// The byte order is fixed by the caller and the flag decides only whether a mark comes first.
// encode() gives a lazy result tied to the encoder; the QByteArray return type makes the bytes
// while the encoder still exists.
QByteArray utf16(const QString& text, QStringConverter::Encoding order, bool bom) {
    QStringEncoder encoder(
        order, bom ? QStringConverter::Flag::WriteBom : QStringConverter::Flag::Default);
    return encoder.encode(text);
}

}  // namespace

// One final CR LF is dropped as the end of the last line, and only one: "a\r\n\r\n" keeps "a\r\n".
// A lone CR becomes CR LF, while a lone LF is ordinary content and survives even at the end. The
// row that cannot be GBK is E4 B8 AD 20 41 0A: after the pair E4 B8, the lead byte AD is followed
// by a space, which is no GBK trail byte.
TEST(TextFile, LineRulesOfReading) {
    struct Case {
        const char* name;
        QByteArray bytes;
        QString text;
    } cases[] = {
        {"empty file", "", ""},
        {"final CR LF", "a\r\nb\r\n", crlf("a\r\nb")},
        {"no final line end", "a\r\nb", crlf("a\r\nb")},
        {"CR alone ends lines", "a\rb\rc", crlf("a\r\nb\r\nc")},
        {"LF alone stays in its line", "a\nb\n", crlf("a\nb\n")},
        {"empty last line kept", "a\r\n\r\n", crlf("a\r\n")},
        {"empty lines inside", "\r\n\r\nx", crlf("\r\n\r\nx")},
        {"GBK text", toCodePage(QStringLiteral("欢迎光临！\r\n")), QStringLiteral("欢迎光临！")},
        {"UTF-8 that cannot be GBK", QStringLiteral("中 A\n").toUtf8(), QStringLiteral("中 A\n")},
        {"UTF-8 with mark", QByteArray("\xEF\xBB\xBF") + QStringLiteral("欢迎\r\n").toUtf8(),
         QStringLiteral("欢迎")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(readBack(c.bytes), c.text) << c.name;
    }
}

// A mark decides; otherwise the most plausible strict reading, GBK on a tie: GBK texts that are
// valid UTF-8 too stay GBK, unmarked UTF-8, Big5 and GB18030 from other editors are read as
// themselves, and bytes that are no text are refused.
TEST(TextFile, WhichEncodingIsRead) {
    // Rows that leave out `fails` expect success. D3 AA D2 B5 shows why validity alone cannot
    // decide: as UTF-8 it is the two letters U+04EA and U+04B5, as GBK it is 营业, and the GBK
    // reading must win.
    struct Case {
        const char* name;
        QByteArray bytes;
        TextEncoding encoding;
        QString text;  // empty with `fails`
        bool fails = false;
    } cases[] = {
        {"营业, valid UTF-8 too", QByteArray::fromHex("d3aad2b5"), TextEncoding::Auto,
         QStringLiteral("营业")},
        {"十一 同学 一 8:00", QByteArray::fromHex("caaed2bb20cdacd1a720d2bb20383a3030"),
         TextEncoding::Auto, QStringLiteral("十一 同学 一 8:00")},
        {"UTF-8 with mark", QByteArray("\xEF\xBB\xBF") + QStringLiteral("营业").toUtf8(),
         TextEncoding::Auto, QStringLiteral("营业")},
        {"UTF-8 that cannot be GBK", QStringLiteral("中 A").toUtf8(), TextEncoding::Auto,
         QStringLiteral("中 A")},
        {"UTF-16 LE with mark", utf16(QStringLiteral("营业 8:00"), QStringConverter::Utf16LE, true),
         TextEncoding::Auto, QStringLiteral("营业 8:00")},
        {"UTF-16 BE with mark", utf16(QStringLiteral("营业"), QStringConverter::Utf16BE, true),
         TextEncoding::Auto, QStringLiteral("营业")},
        // 锘 is EF BB in GBK: what follows is not UTF-8, so the mark is no mark.
        {"GBK that starts like a mark", toCodePage(QStringLiteral("锘拷")), TextEncoding::Auto,
         QStringLiteral("锘拷")},
        {"neither GBK nor UTF-8", QByteArray("A\xA1 B"), TextEncoding::Auto, {}, true},
        {"unmarked UTF-8 whose bytes are valid GBK", QStringLiteral("欢迎光临！！").toUtf8(),
         TextEncoding::Auto, QStringLiteral("欢迎光临！！")},
        {"unmarked UTF-8 ending in LF", QStringLiteral("店面转让\n").toUtf8(), TextEncoding::Auto,
         QStringLiteral("店面转让\n")},
        {"GBK 楼, UTF-8 ¥ too", QByteArray::fromHex("c2a5"), TextEncoding::Auto,
         QStringLiteral("楼")},
        {"Big5, valid GBK byte for byte", QByteArray::fromHex("c577aaefa5fac17b"),
         TextEncoding::Auto, QStringLiteral("歡迎光臨")},
        {"GB18030 four-byte sequence",
         QByteArray::fromHex("d0c2c6b7") + QByteArray::fromHex("9439fc36"), TextEncoding::Auto,
         QStringLiteral("新品😀")},
        {"unmarked UTF-16 LE", QByteArray::fromHex("226bce8f4951344e"), TextEncoding::Auto,
         QStringLiteral("欢迎光临")},
        {"forced Big5", QByteArray::fromHex("a4a4"), TextEncoding::Big5, QStringLiteral("中")},
        {"forced GB18030, not GB18030",
         QByteArray::fromHex("8130"),
         TextEncoding::Gb18030,
         {},
         true},
        {"forced UTF-8", QStringLiteral("中文").toUtf8(), TextEncoding::Utf8,
         QStringLiteral("中文")},
        {"forced UTF-8, not UTF-8", QByteArray::fromHex("b0a1"), TextEncoding::Utf8, {}, true},
        {"forced GBK over a UTF-8 mark", QByteArray::fromHex("efbbbf41"), TextEncoding::Gbk,
         QStringLiteral("锘緼")},
        {"forced UTF-16 without mark is LE",
         utf16(QStringLiteral("元"), QStringConverter::Utf16LE, false), TextEncoding::Utf16,
         QStringLiteral("元")},
        {"forced UTF-16, odd length",
         QByteArray("\xFF\xFE"
                    "A"),
         TextEncoding::Utf16,
         {},
         true},
    };
    for (const Case& c : cases) {
        // A named encoding outranks a mark: EF BB BF 41 forced to GBK gives 锘緼, where Auto takes
        // the first three bytes as a mark. Forced readings stay strict too: 81 30 is only half of
        // a four-byte GB18030 sequence, and B0 cannot start a UTF-8 character, so both are
        // refused.
        const std::optional<QString> text = textFromFileBytes(c.bytes, c.encoding);
        if (c.fails) {
            EXPECT_FALSE(text.has_value()) << c.name;
        } else {
            EXPECT_EQ(text.value_or(QStringLiteral("<not text>")), c.text) << c.name;
        }
    }
    // Checks only that each name is known, not which encoding it gives. Both the lower-case and
    // upper-case spelling of UTF-8 must be accepted, and so must the form without a hyphen.
    for (const char* name : {"gbk", "gb18030", "big5", "utf-8", "utf8", "utf-16", "auto", "UTF-8"})
        EXPECT_TRUE(textEncodingNamed(QString::fromLatin1(name))) << name;
    EXPECT_FALSE(textEncodingNamed(QStringLiteral("latin1")));
}

// Readings closer than kCloseReadings name their rival. The GBK texts "!!本店" and "!!!本店" are
// valid Big5 ("!!掛虛"): GBK leads by exactly 0.1 in the first (not close) and by 0.08 in the
// second (close).
TEST(TextFile, CloseReadingsNameTheirRival) {
    // The limit itself counts as far enough apart, so a lead of 0.1 expects no rival. 路 is C2 B7
    // in GBK, which is also the UTF-8 middle dot, yet it must not raise a question.
    const struct {
        const char* name;
        QString text;
        std::optional<TextEncoding> rival;
    } cases[] = {
        {"lead of 0.1", QStringLiteral("!!本店"), std::nullopt},
        {"lead of 0.08", QStringLiteral("!!!本店"), TextEncoding::Big5},
        {"one hanzi that is a UTF-8 symbol", QStringLiteral("路"), std::nullopt},
        {"plain GBK", QStringLiteral("欢迎光临"), std::nullopt},
    };
    for (const auto& c : cases) {
        // The rows hold text, not bytes, so each is first turned into GBK and the decoder has to
        // find its way back with no hint.
        const DecodedText read = decodeTextBytes(toCodePage(c.text), TextEncoding::Auto);
        EXPECT_EQ(read.text, c.text) << c.name;
        // A default FileEncoding is GBK without a mark, so this asserts that GBK won even where a
        // rival is named.
        EXPECT_EQ(read.encoding, FileEncoding{}) << c.name;
        EXPECT_EQ(read.closeRival.has_value(), c.rival.has_value()) << c.name;
        // Reached with both set or not at all; a rival on one side only has already failed the
        // comparison above, and neither optional is read while empty.
        if (read.closeRival && c.rival) {
            EXPECT_EQ(read.closeRival->encoding, *c.rival) << c.name;
        }
    }
}

// Saving keeps the encoding a file was read in where the file then reads back as the text;
// otherwise it adds the mark, or takes UTF-8 with its mark, and says it changed.
TEST(TextFile, SavingKeepsTheEncodingItWasReadIn) {
    // After the encoding come the mark and the big-endian flag. `gbk` relies on the defaults.
    const FileEncoding gbk, utf8{TextEncoding::Utf8, false, false},
        utf8Marked{TextEncoding::Utf8, true, false}, big5{TextEncoding::Big5, false, false},
        gb18030{TextEncoding::Gb18030, false, false}, utf16Be{TextEncoding::Utf16, true, true};
    const struct {
        const char* name;
        QString text;
        FileEncoding wanted;
        FileEncoding written;
        bool changed;
    } cases[] = {
        {"a new text is GBK", QStringLiteral("欢迎光临"), gbk, gbk, false},
        {"UTF-8 from a Linux editor", QStringLiteral("今日特价!!\n"), utf8, utf8, false},
        {"Big5 that Big5 holds", QStringLiteral("歡迎光臨"), big5, big5, false},
        {"Big5 given a character it lacks", QStringLiteral("歡迎光臨 欢"), big5, utf8Marked, true},
        {"GB18030 with an emoji", QStringLiteral("新品🎉"), gb18030, gb18030, false},
        {"UTF-16 BE with its mark", QStringLiteral("十一"), utf16Be, utf16Be, false},
        {"UTF-8 that would read back as GBK", QStringLiteral("\u00A5"), utf8, utf8Marked, true},
    };
    QTemporaryDir dir;
    for (const auto& c : cases) {
        // A plan changes the encoding for two reasons here. Big5 has no 欢, so the text moves to
        // marked UTF-8. And ¥ is C2 A5 in UTF-8, which would be read back as 楼, so the mark is
        // added to settle it.
        const SavePlan plan = planSave(c.text, c.wanted);
        EXPECT_EQ(plan.encoding, c.written) << c.name;
        EXPECT_EQ(plan.changed, c.changed) << c.name;
        // The notice depends on what is written, not on whether it changed: a file kept in UTF-8
        // has `changed` false and still gets a notice, while plain GBK is saved without one.
        EXPECT_EQ(savingNotice(QStringLiteral("t.txt"), plan, c.wanted).isEmpty(), c.written == gbk)
            << c.name;
        const QString path = dir.filePath(QStringLiteral("t.txt"));
        // All rows write to the same name, so a failed write must end the test; otherwise the read
        // below would see the file of the row before.
        ASSERT_TRUE(writeTextFile(path, c.text, plan.encoding).ok) << c.name;
        // No encoding is passed, so detection alone must recover the encoding, mark and byte order
        // that the plan chose.
        const TextFileResult back = readTextFile(path);
        EXPECT_EQ(back.text, c.text) << c.name;
        EXPECT_EQ(back.encoding, c.written) << c.name;
    }
}

// What the window's text box makes of a text is what the CLI sends for it.
TEST(TextFile, TheTextBoxLineRules) {
    // Paragraph breaks become CR LF, whether written as CR, U+2029 or the noncharacters U+FDD0 and
    // U+FDD1. The softer breaks, LF and U+2028, end up as a lone LF. Tabs, U+FEFF and characters
    // beyond the BMP pass unchanged.
    const struct {
        QString text;
        QString held;
    } cases[] = {
        {crlf("a\r\nb"), crlf("a\r\nb")},
        {crlf("a\nb"), crlf("a\nb")},
        {crlf("a\rb"), crlf("a\r\nb")},
        {QStringLiteral("a\u2029b\u2028c"), crlf("a\r\nb\nc")},
        {QStringLiteral("a\uFDD0b\uFDD1"), crlf("a\r\nb\r\n")},
        {QStringLiteral("\t\uFEFF😀"), QStringLiteral("\t\uFEFF😀")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(asTheTextBoxHoldsIt(c.text), c.held) << c.text.toStdString();
        // The round trip starts from the held form, not from the input: "a\rb" has already become
        // "a\r\nb", and from there on nothing may change any more.
        EXPECT_EQ(textFromTextBoxContent(textBoxContentFor(c.held)), c.held);
    }
}

TEST(TextFile, SaveAndReadBack) {
    QTemporaryDir dir;
    const QString path = dir.filePath("t.txt");
    // The third text ends in a line end of its own, and the last is empty; both depend on the
    // writer adding exactly one CR LF and the reader removing exactly one.
    QStringList texts = {QStringLiteral("欢迎光临！"), crlf("a\r\nb"),
                         crlf("ends in a line end\r\n"), QString()};
    texts << kSignWordsValidAsUtf8
          << QStringLiteral("营业时间 8:00-22:00\r\n十一 同学 一\r\nOPEN 楼2 元")
          << QStringLiteral("通知：医院\r\n\r\n谢谢 Thanks 100元");
    for (const QString& text : texts) {
        ASSERT_TRUE(writeTextFile(path, text).ok);
        // Without an encoding argument the writer uses GBK. The empty text therefore becomes a
        // file of just CR LF, which reads back as empty.
        EXPECT_EQ(readFile(path), toCodePage(text) + "\r\n");
        const TextFileResult back = readTextFile(path);
        ASSERT_TRUE(back.ok);
        EXPECT_EQ(back.text, text);
    }
    EXPECT_EQ(readFile(path).right(2), QByteArray("\r\n"));
    // The final line end is added even where the text already has one. Were it skipped, "x\r\n"
    // would read back as "x" and lose its empty last line.
    ASSERT_TRUE(writeTextFile(path, crlf("x\r\n")).ok);
    EXPECT_EQ(readFile(path), QByteArray("x\r\n\r\n"));
}

TEST(TextFile, LongFilesAreReadWhole) {
    QTemporaryDir dir;
    for (int count : {1000, 5000}) {
        QByteArray bytes;
        QStringList lines;
        for (int i = 1; i <= count; ++i) {
            // Each line gets a CR LF, the last one included, while the expected text has them only
            // between lines: 1000 in the file against 999 in the text for the first count.
            bytes += "line " + QByteArray::number(i) + "\r\n";
            lines << QStringLiteral("line %1").arg(i);
        }
        const QString path = dir.filePath(QStringLiteral("%1.txt").arg(count));
        writeFile(path, bytes);
        const TextFileResult r = readTextFile(path);
        ASSERT_TRUE(r.ok);
        EXPECT_EQ(r.text, lines.join(QStringLiteral("\r\n")));
    }
}

// Only regular files are read, and none far larger than a sign text: refused before it is read
// whole, with a message that names its size.
TEST(TextFile, ReadingIsBounded) {
    QTemporaryDir dir;
    // This device never reaches an end of file, so it has to be refused by its kind and not by
    // reading until something is wrong.
    const TextFileResult zero = readTextFile(QStringLiteral("/dev/zero"));
    EXPECT_FALSE(zero.ok);
    EXPECT_TRUE(zero.whyEnglish.contains(QStringLiteral("not a regular file")));

    const QString fifo = dir.filePath("pipe.txt");
    ASSERT_EQ(mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    const TextFileResult pipe = readTextFile(fifo);  // opened, it would wait for a writer
    EXPECT_FALSE(pipe.ok);
    EXPECT_TRUE(pipe.whyChinese.contains(QStringLiteral("不是普通文件")));

    const QString largest = dir.filePath("largest.txt");
    // The limit is inclusive: exactly kMaxTextFileBytes is accepted and one byte more is refused.
    // The letter 'a' takes one byte and one QChar, and there is no final line end to drop, so the
    // text size below equals the file size.
    writeFile(largest, QByteArray(kMaxTextFileBytes, 'a'));
    const TextFileResult accepted = readTextFile(largest);
    ASSERT_TRUE(accepted.ok);
    EXPECT_EQ(accepted.text.size(), kMaxTextFileBytes);

    const QString larger = dir.filePath("larger.txt");
    writeFile(larger, QByteArray(kMaxTextFileBytes + 1, 'a'));
    const TextFileResult refused = readTextFile(larger);
    EXPECT_FALSE(refused.ok);
    const QString size = QString::number(kMaxTextFileBytes + 1);
    EXPECT_TRUE(refused.whyChinese.contains(size)) << refused.whyChinese.toStdString();
    EXPECT_TRUE(refused.whyEnglish.contains(size));

    // One line of a million characters is far beyond any sign text.
    const QString million = dir.filePath("million.txt");
    // Expects a refusal, so this case also requires kMaxTextFileBytes to stay below 1000000.
    writeFile(million, QByteArray(1000000, 'a'));
    EXPECT_TRUE(readTextFile(million).whyEnglish.contains(QStringLiteral("1000000 bytes")));
}

TEST(TextFile, FailuresAreReported) {
    QTemporaryDir dir;
    EXPECT_FALSE(readTextFile(dir.filePath("missing.txt")).ok);
    EXPECT_FALSE(readTextFile(dir.path()).ok);  // a folder, not a file
    // The writer does not create missing folders; it fails and gives a reason.
    const TextFileResult missingFolder =
        writeTextFile(dir.filePath("no/such/folder/x.txt"), QStringLiteral("x"));
    EXPECT_FALSE(missingFolder.ok);
    EXPECT_FALSE(missingFolder.whyEnglish.isEmpty());
}

// A save into a folder that may not be written fails and leaves the old file as it was.
TEST(TextFile, AFailedSaveKeepsTheOldFile) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root writes into a read-only folder, so the save cannot fail here";
    }
    QTemporaryDir dir;
    const QString path = dir.filePath("keep.txt");
    writeFile(path, "old\r\n");
    // The folder becomes read-only: the temporary file cannot be made, the old file stays.
    ASSERT_TRUE(QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    const TextFileResult r = writeTextFile(path, QStringLiteral("new"));
    // Write permission comes back before any check, because QTemporaryDir needs it to delete the
    // file inside the folder. The outcome of the save waits in `r` until then.
    QFile::setPermissions(dir.path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.whyChinese.isEmpty());
    EXPECT_FALSE(r.whyEnglish.isEmpty());
    EXPECT_EQ(readFile(path), QByteArray("old\r\n"));
}

// Every character a saved file would not give back as itself.
TEST(TextFile, CharactersSavingLoses) {
    // A question mark the user typed is not a loss, so looking for "?" in the converted bytes
    // would not be enough to find lost characters.
    EXPECT_EQ(charactersSavingLoses(QStringLiteral("欢迎光临！ABC?")), QString());
    // Each lost character is named once, in order of first appearance, and the emoji stays whole
    // although it takes two QChars.
    EXPECT_EQ(charactersSavingLoses(QStringLiteral("A한B한😀")), QStringLiteral("한😀"));
    // The conversion drops U+FEFF without a "?".
    EXPECT_EQ(charactersSavingLoses(QStringLiteral("A\uFEFFB")), QStringLiteral("\uFEFF"));
    // 锘 is EF BB and 緼 is BF 41 in GBK: saved, the file starts with a UTF-8 mark and reads
    // back as "A...".
    const QString bomLike = QStringLiteral("锘緼bc");
    // The literal is split before the A because a hex escape takes in every hex digit that
    // follows, so "\xBFA" would be read as one escape.
    ASSERT_EQ(toCodePage(bomLike).left(4), QByteArray("\xEF\xBB\xBF"
                                                      "A"));
    // Only the first character is named, although the third byte of the mark comes from 緼.
    EXPECT_EQ(charactersSavingLoses(bomLike), QStringLiteral("锘"));
    // Whatever is not named comes back as itself.
    QTemporaryDir dir;
    // 锘拷 also starts with EF BB BF, but the next byte, BD, cannot start a UTF-8 character, so the
    // file is still read as GBK and nothing is lost. The first three bytes alone must not decide.
    for (const QString& text : {QStringLiteral("锘拷"), QStringLiteral("營業 €")}) {
        ASSERT_TRUE(charactersSavingLoses(text).isEmpty()) << text.toStdString();
        ASSERT_TRUE(writeTextFile(dir.filePath("t.txt"), text).ok);
        EXPECT_EQ(readTextFile(dir.filePath("t.txt")).text, text);
    }
}

TEST(ClockLine, DateTimeAndWeekday) {
    const QLocale c(QLocale::C);
    const QDateTime t(QDate(2026, 12, 31), QTime(19, 5, 9));
    // The date is built with the same locale call the test expects of the code, so only the time,
    // its zero padding and the spacing are spelled out.
    EXPECT_EQ(clockLineText(t, false, c), c.toString(t.date(), QLocale::ShortFormat) + " 19:05:09");
    EXPECT_EQ(clockLineText(t, true, c),
              c.toString(t.date(), QLocale::ShortFormat) + " 19:05:09 星期四Thurs.");
    // Anywhere in the second 00:00:00 the date stands alone; a second later the time is back.
    for (int ms : {0, 1, 500, 999}) {
        // The milliseconds must be ignored: comparing with exactly 00:00:00.000 would bring the
        // time back for 1, 500 and 999.
        const QDateTime midnight(QDate(2026, 12, 31), QTime(0, 0, 0, ms));
        EXPECT_EQ(clockLineText(midnight, true, c),
                  c.toString(midnight.date(), QLocale::ShortFormat) + " 星期四Thurs.")
            << ms;
    }
    EXPECT_EQ(clockLineText(QDateTime(QDate(2026, 12, 31), QTime(0, 0, 1)), false, c),
              c.toString(QDate(2026, 12, 31), QLocale::ShortFormat) + " 00:00:01");
    const QLocale zh(QLocale::Chinese, QLocale::China);
    EXPECT_FALSE(clockLineText(t, false, zh).contains(QStringLiteral("UTC")));

    // 2026-12-27 is a Sunday.
    const char* days[] = {" 星期日Sun.",   " 星期一Mon.", " 星期二Tues.", " 星期三Wed.",
                          " 星期四Thurs.", " 星期五Fri.", " 星期六Sat."};
    // `i` counts days from Sunday, while QDate::dayOfWeek() runs from 1 for Monday to 7 for
    // Sunday. So i = 0 passes 7 and must give Sunday, and i = 4 is 31 December, the Thursday used
    // above.
    for (int i = 0; i < 7; ++i) {
        const QDate d = QDate(2026, 12, 27).addDays(i);
        EXPECT_EQ(weekdayText(d.dayOfWeek()), QString::fromUtf8(days[i])) << i;
    }
}

TEST(Instructions, OpensTheDocumentBesideTheProgram) {
    QTemporaryDir dir;
    test::RecordingOpener opener;
    test::RecordingSink sink;

    // The folder is still empty: nothing may be opened, and the message names the document that
    // was looked for.
    openInstructions(dir.path(), opener, sink);
    EXPECT_TRUE(opener.opened.isEmpty());
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_TRUE(sink.messages[0].text.contains(kInstructionsDoc));

    writeFile(QDir(dir.path()).filePath(kInstructionsHtml), "<html></html>");
    // The recorders accumulate across calls, so what the last step left is cleared before the next
    // one is checked.
    sink.messages.clear();
    openInstructions(dir.path(), opener, sink);
    EXPECT_EQ(opener.opened, QStringList{QDir(dir.path()).filePath(kInstructionsHtml)});
    EXPECT_TRUE(sink.messages.empty());

    // Both files now exist and the document takes precedence over the HTML page.
    writeFile(QDir(dir.path()).filePath(kInstructionsDoc), "doc");
    opener.opened.clear();
    // The opener still records the path but reports failure. The list below then holds the
    // document alone, which shows that a failed opening leads to a message and not to a second try
    // with the HTML page.
    opener.answer = false;
    openInstructions(dir.path(), opener, sink);
    EXPECT_EQ(opener.opened, QStringList{QDir(dir.path()).filePath(kInstructionsDoc)});
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_TRUE(sink.messages[0].text.contains(QStringLiteral("无法打开")));
}
