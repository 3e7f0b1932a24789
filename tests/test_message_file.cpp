// The message file reader and writer: what they keep, and every refusal with what it names.
#include "message/json_position.h"
#include "message/message_file.h"
#include "message/message_file_io.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tavlo;

namespace {

// Messages built in memory go through the formatter and back through the parser, and hand-made
// bytes go to the parser alone, which answers with a message or with a refusal in English and
// Chinese. One test pins how a byte offset becomes a line and column. The last repeats the round
// trip on disk, where a refusal also carries the file name. The message built here serves both the
// in-memory and the disk round trip.
MessageFile fullMessage() {
    MessageFile m;
    m.text = QStringLiteral("营业时间\r\n9:00-21:00");
    m.glyphs = kGlyphsSystem;
    m.savedBy = QStringLiteral("Tavlo204");
    m.typography = MessageTypography{QStringLiteral("Californian FB "), 11, -3, 2};
    m.style = QStringLiteral("繁体");
    m.digitPairs = true;
    m.speed = 99;
    m.clockDisplay = false;
    m.signs = QList<MessageSign>{{QStringLiteral("门口"), QStringLiteral("COM3")},
                                 {QStringLiteral("back"), QStringLiteral("tcp://10.0.0.7:4001")}};
    return m;
}

// Equal messages show that nothing is lost; formatting the message read must also give the same
// bytes, so a message does not drift when it is opened and saved again.
TEST(MessageFile, WrittenMessagesReadBackAsThemselves) {
    struct Case {
        const char* name;
        MessageFile message;
    };
    MessageFile bare;
    bare.text = QStringLiteral("欢迎光临！");
    MessageFile blanks = bare;
    blanks.typography = MessageTypography{QStringLiteral("Elephant "), 8, 16, -16};
    MessageFile lf = bare;
    // A lone LF and a CR LF must both stay as they are. The emoji takes two units in a QString,
    // and tab, quote and backslash need escapes in JSON.
    lf.text = QStringLiteral("a\nb\r\n\U0001F600\t\"\\");
    MessageFile empty;
    // An empty list of signs differs from no list: the comparison below fails if the writer drops
    // it or the reader leaves the field unset.
    empty.signs = QList<MessageSign>{};
    MessageFile longest;
    // Exactly at the limit of 4080 characters; the refusal cases try 4081.
    longest.text = QString(maxMessageCharacters(), QLatin1Char('8'));
    MessageFile unknown = bare;
    unknown.rest.insert(QStringLiteral("futureField"), QJsonObject{{QStringLiteral("a"), 1}});
    const Case cases[] = {{"every field", fullMessage()},         {"text only", bare},
                          {"trailing blank in the font", blanks}, {"escapes and LF", lf},
                          {"empty text, no signs", empty},        {"the longest text", longest},
                          {"an unknown field kept", unknown}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray bytes = formatMessageFile(c.message);
        EXPECT_TRUE(bytes.endsWith('\n'));
        const MessageRead read = parseMessageFile(bytes);
        ASSERT_TRUE(read.message) << read.refusal.english.toStdString();
        EXPECT_EQ(*read.message, c.message);
        EXPECT_EQ(formatMessageFile(*read.message), bytes);
    }
}

// The bytes EF BB BF are the UTF-8 byte order mark, which must not disturb the parser, nor may the
// CR LF line ends. The speed 5.0 counts as the whole number 5, while 2.5 is refused further down.
TEST(MessageFile, AHandWrittenFileWithAMarkReads) {
    const QByteArray bytes =
        "\xEF\xBB\xBF{\"format\": \"tavlo-message\", \"version\": 1,\r\n"
        " \"text\": \"\xE4\xBB\x8A\xE6\x97\xA5\", \"speed\": 5.0}\r\n";
    const MessageRead read = parseMessageFile(bytes);
    ASSERT_TRUE(read.message) << read.refusal.english.toStdString();
    EXPECT_EQ(read.message->text, QStringLiteral("今日"));
    EXPECT_EQ(read.message->speed, 5);
    EXPECT_FALSE(read.message->typography);
    EXPECT_FALSE(read.message->signs);
}

TEST(MessageFile, PositionsCountLinesAndCharacters) {
    struct Case {
        const char* name;
        QByteArray bytes;
        qsizetype offset;
        TextPosition at;
    };
    const Case cases[] = {
        {"start", "abc", 0, {1, 1}},
        {"inside the first line", "abc", 2, {1, 3}},
        {"after LF", "a\nbc", 3, {2, 2}},
        {"CR LF is one line end", "a\r\nbc", 4, {2, 2}},
        {"CR alone ends a line", "a\rbc", 3, {2, 2}},
        {"a hanzi is one column", "\xE4\xBB\x8A\xE6\x97\xA5x", 6, {1, 3}},
        {"past the end", "ab\n", 99, {2, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(textPositionAt(c.bytes, c.offset), c.at);
    }
}

struct Refusal {
    const char* name;
    QByteArray bytes;
    const char* english;  // a part of the English reason the refusal must name
};

// Adds fields behind the three required ones, so that a refusal comes from what is added. The
// argument must bring its own leading comma.
QByteArray object(const QByteArray& fields) {
    return "{\"format\": \"tavlo-message\", \"version\": 1, \"text\": \"x\"" + fields + "}";
}

// A bad field refuses the whole file: no row may yield a message with that field left out or
// pulled into its range.
TEST(MessageFile, BadFilesAreRefusedNamingWhy) {
    const Refusal cases[] = {
        {"malformed on line 3", "{\n  \"format\": \"tavlo-message\",\n  \"text\": \xE4\xBB\x8A }",
         "line 3, column 11"},
        {"malformed after a CR LF", "{\r\n\"a\" 1}", "line 2, column 6"},
        {"empty file", "", "line 1, column 1"},
        {"not an object", "[1, 2]", "not a Tavlo message file"},
        {"another format", R"({"format": "other", "version": 1, "text": ""})",
         "not a Tavlo message file"},
        {"no format", R"({"version": 1, "text": ""})", "not a Tavlo message file"},
        {"newer version", R"({"format": "tavlo-message", "version": 2, "text": ""})",
         "version 2 message file and this program reads version 1"},
        {"version zero", R"({"format": "tavlo-message", "version": 0, "text": ""})",
         "the field version is 0, outside 1..1073741824"},
        {"version as text", R"({"format": "tavlo-message", "version": "1", "text": ""})",
         "the field version must be a whole number in 1..1073741824"},
        {"no text", R"({"format": "tavlo-message", "version": 1})", "the field text is missing"},
        {"text a number", R"({"format": "tavlo-message", "version": 1, "text": 5})",
         "the field text must be a text (a JSON string)"},
        {"speed too high", object(R"(, "speed": 100)"), "the field speed is 100, outside 1..99"},
        {"speed zero", object(R"(, "speed": 0)"), "the field speed is 0, outside 1..99"},
        {"speed fraction", object(R"(, "speed": 2.5)"),
         "the field speed must be a whole number in 1..99"},
        {"clock as text", object(R"(, "clockDisplay": "on")"),
         "the field clockDisplay must be true or false"},
        {"digit pairs as number", object(R"(, "digitPairs": 1)"),
         "the field digitPairs must be true or false"},
        {"unknown style", object(R"(, "style": "楷体")"),
         "the field style is \"楷体\", not one of 宋体, 黑体, 繁体"},
        {"unknown glyphs", object(R"(, "glyphs": "bitmap")"),
         "the field glyphs is \"bitmap\", not one of system, files"},
        {"typography not an object", object(R"(, "typography": "黑体")"),
         "the field typography must be a JSON object"},
        {"typography without size",
         object(R"(, "typography": {"font": "黑体", "vOffset": 0, "hOffset": 0})"),
         "the field typography.size is missing"},
        {"offset out of range",
         object(R"(, "typography": {"font": "黑体", "size": 12, "vOffset": 17, "hOffset": 0})"),
         "the field typography.vOffset is 17, outside -16..16"},
        {"size out of range",
         object(R"(, "typography": {"font": "黑体", "size": 0, "vOffset": 0, "hOffset": 0})"),
         "the field typography.size is 0, outside 1..32767"},
        {"signs not an array", object(R"(, "signs": {"name": "a"})"),
         "the field signs must be a JSON array"},
        {"sign without port",
         object(R"(, "signs": [{"name": "a", "port": "COM1"}, {"name": "b"}])"),
         "the field signs[1].port must be a text (a JSON string)"},
        {"sign with empty name", object(R"(, "signs": [{"name": "", "port": "COM1"}])"),
         "the field signs[0].name must be a text that is not empty"},
        {"text past the store",
         R"({"format": "tavlo-message", "version": 1, "text": ")" +
             QByteArray(maxMessageCharacters() + 1, 'a') + "\"}",
         "its text has 4081 characters; the sign's store holds at most 4080"},
        {"file over the bound", QByteArray(kMaxMessageFileBytes + 1, ' '),
         "it has 262145 bytes, more than a message file's bound of 262144"},
    };
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.name);
        const MessageRead read = parseMessageFile(c.bytes);
        ASSERT_FALSE(read.message);
        EXPECT_TRUE(read.refusal.english.contains(QString::fromUtf8(c.english)))
            << read.refusal.english.toStdString();
        EXPECT_FALSE(read.refusal.chinese.isEmpty());
    }
}

// The example in the format's document is a message this program reads.
TEST(MessageFile, TheDocumentedExampleReads) {
    QFile doc(QStringLiteral(TAVLO_SOURCE_DIR "/docs/message_files.md"));
    ASSERT_TRUE(doc.open(QIODevice::ReadOnly));
    const QByteArray md = doc.readAll();
    const qsizetype start = md.indexOf("```json\n");
    ASSERT_GE(start, 0);
    // The opening fence and its line end are 8 bytes. The search starts behind them, or it would
    // find the opening fence again.
    const qsizetype end = md.indexOf("```", start + 8);
    const MessageRead read = parseMessageFile(md.mid(start + 8, end - start - 8));
    ASSERT_TRUE(read.message) << read.refusal.english.toStdString();
    EXPECT_EQ(read.message->typography->font, QStringLiteral("Californian FB "));
    EXPECT_EQ(read.message->signs->size(), 1);
}

TEST(MessageFile, FilesAreWrittenWholeAndReadBack) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("hours.tavlo"));
    // The writer's result tests false when the file was written and true when it was not.
    ASSERT_FALSE(writeMessageFile(path, fullMessage()));
    QString failure;
    const std::optional<MessageFile> back = readMessageFile(path, &failure);
    ASSERT_TRUE(back) << failure.toStdString();
    EXPECT_EQ(*back, fullMessage());

    // A refusal names the file, in both languages.
    QFile big(dir.filePath(QStringLiteral("big.tavlo")));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    // Ten bytes over the bound: 262144 + 10 = 262154, the number the refusal must give.
    big.write(QByteArray(kMaxMessageFileBytes + 10, ' '));
    // Closing flushes QFile's buffer, so the reader sees the file at its full size.
    big.close();
    EXPECT_FALSE(readMessageFile(big.fileName(), &failure));
    EXPECT_TRUE(failure.contains(QStringLiteral("big.tavlo：文件有 262154 字节")))
        << failure.toStdString();
    // The Chinese sentence, checked above, and the English one share the string, with CR LF before
    // the English.
    EXPECT_TRUE(failure.contains(QStringLiteral("\r\nThe message file ")));
    EXPECT_FALSE(readMessageFile(dir.filePath(QStringLiteral("none.tavlo")), &failure));
    EXPECT_TRUE(failure.contains(QStringLiteral("none.tavlo"))) << failure.toStdString();
}

}  // namespace
