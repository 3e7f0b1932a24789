#include "clock_line.h"
#include "code_page.h"
#include "instructions.h"
#include "recording_sink.h"
#include "test_files.h"
#include "text_file.h"
#include "window_seams.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tavlo;
using namespace tavlo::test;

namespace {

QString crlf(const char* text) {
    return QString::fromUtf8(text);
}

}  // namespace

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
        {"UTF-8 without mark", QStringLiteral("中文 A\n").toUtf8(), QStringLiteral("中文 A\n")},
        {"UTF-8 with mark", QByteArray("\xEF\xBB\xBF") + QStringLiteral("欢迎\r\n").toUtf8(),
         QStringLiteral("欢迎")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(textFromFileBytes(c.bytes), c.text) << c.name;
    }
}

TEST(TextFile, SaveAndReadBack) {
    QTemporaryDir dir;
    const QString path = dir.filePath("t.txt");
    const QString texts[] = {QStringLiteral("欢迎光临！"), crlf("a\r\nb"),
                             crlf("ends in a line end\r\n"), ""};
    for (const QString& text : texts) {
        ASSERT_TRUE(writeTextFile(path, text).ok);
        EXPECT_EQ(readFile(path), toCodePage(text) + "\r\n");
        const TextFileResult back = readTextFile(path);
        ASSERT_TRUE(back.ok);
        EXPECT_EQ(back.text, text);
    }
    EXPECT_EQ(readFile(path).right(2), QByteArray("\r\n"));
    ASSERT_TRUE(writeTextFile(path, crlf("x\r\n")).ok);
    EXPECT_EQ(readFile(path), QByteArray("x\r\n\r\n"));
}

TEST(TextFile, LongFilesAreReadWhole) {
    QTemporaryDir dir;
    for (int count : {1000, 5000}) {
        QByteArray bytes;
        QStringList lines;
        for (int i = 1; i <= count; ++i) {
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

TEST(TextFile, FailuresAreReportedAndKeepTheOldFile) {
    QTemporaryDir dir;
    EXPECT_FALSE(readTextFile(dir.filePath("missing.txt")).ok);
    EXPECT_FALSE(readTextFile(dir.path()).ok);  // a folder, not a file

    const QString path = dir.filePath("keep.txt");
    writeFile(path, "old\r\n");
    // The folder becomes read-only: the temporary file cannot be made, the old file stays.
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const TextFileResult r = writeTextFile(path, QStringLiteral("new"));
    QFile::setPermissions(dir.path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (!r.ok) {
        EXPECT_FALSE(r.error.isEmpty());
        EXPECT_EQ(readFile(path), QByteArray("old\r\n"));
    }  // as root the folder stays writable; the write to a missing folder below still fails
    const TextFileResult missingFolder =
        writeTextFile(dir.filePath("no/such/folder/x.txt"), QStringLiteral("x"));
    EXPECT_FALSE(missingFolder.ok);
}

TEST(TextFile, CharactersGbkLacks) {
    EXPECT_EQ(charactersGbkLacks(QStringLiteral("欢迎光临！ABC?")), QString());
    EXPECT_EQ(charactersGbkLacks(QStringLiteral("A한B한😀")), QStringLiteral("한😀"));
}

TEST(ClockLine, DateTimeAndWeekday) {
    const QLocale c(QLocale::C);
    const QDateTime t(QDate(2026, 12, 31), QTime(19, 5, 9));
    EXPECT_EQ(clockLineText(t, false, c), c.toString(t.date(), QLocale::ShortFormat) + " 19:05:09");
    EXPECT_EQ(clockLineText(t, true, c),
              c.toString(t.date(), QLocale::ShortFormat) + " 19:05:09 星期四Thurs.");
    // Anywhere in the second 00:00:00 the date stands alone; a second later the time is back.
    for (int ms : {0, 1, 500, 999}) {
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
    for (int i = 0; i < 7; ++i) {
        const QDate d = QDate(2026, 12, 27).addDays(i);
        EXPECT_EQ(weekdayText(d.dayOfWeek()), QString::fromUtf8(days[i])) << i;
    }
}

TEST(Instructions, OpensTheDocumentBesideTheProgram) {
    QTemporaryDir dir;
    test::RecordingOpener opener;
    test::RecordingSink sink;

    openInstructions(dir.path(), opener, sink);
    EXPECT_TRUE(opener.opened.isEmpty());
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_TRUE(sink.messages[0].text.contains(kInstructionsDoc));

    writeFile(QDir(dir.path()).filePath(kInstructionsHtml), "<html></html>");
    sink.messages.clear();
    openInstructions(dir.path(), opener, sink);
    EXPECT_EQ(opener.opened, QStringList{QDir(dir.path()).filePath(kInstructionsHtml)});
    EXPECT_TRUE(sink.messages.empty());

    writeFile(QDir(dir.path()).filePath(kInstructionsDoc), "doc");
    opener.opened.clear();
    opener.answer = false;
    openInstructions(dir.path(), opener, sink);
    EXPECT_EQ(opener.opened, QStringList{QDir(dir.path()).filePath(kInstructionsDoc)});
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_TRUE(sink.messages[0].text.contains(QStringLiteral("无法打开")));
}
