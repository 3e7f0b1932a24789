#include "file_dialog.h"
#include "full_disk.h"
#include "glyph/code_page.h"
#include "recording_sink.h"
#include "scripted_dialogs.h"
#include "test_files.h"
#include "text_file_commands.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tavlo;
using namespace tavlo::test;

namespace {

struct Window {
    ScriptedFileDialog files;
    CommonDialog dialog{files};
    RecordingSink sink;
    ScriptedQuestions questions;
    QString text = QStringLiteral("unchanged");
    FileEncoding encoding;
    void open() {
        openTextFileCommand(nullptr, dialog, sink, questions,
                            [this](const QString& t, const FileEncoding& e) {
                                text = t;
                                encoding = e;
                            });
    }
    void save() { saveTextFileCommand(nullptr, dialog, sink, questions, text, encoding); }
};

}  // namespace

TEST(TextFileCommands, CancelChangesNothingAndTheLastNameIsOffered) {
    QTemporaryDir dir;
    const QString path = dir.filePath("sign.txt");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(toCodePage(QStringLiteral("你好\r\n")));
    f.close();

    Window w;
    w.files.answers = {path, QString(), QString()};
    w.open();
    EXPECT_EQ(w.text, QStringLiteral("你好"));
    // Text files are the dialog's first entry, the one it starts with.
    EXPECT_TRUE(w.files.lastFilter.startsWith(QStringLiteral("文本文件(*.txt);;")));
    w.text = QStringLiteral("changed");
    w.save();  // cancelled
    EXPECT_EQ(readFile(path), toCodePage(QStringLiteral("你好\r\n")));
    w.open();  // cancelled
    EXPECT_EQ(w.text, QStringLiteral("changed"));
    EXPECT_EQ(w.files.offered, (QStringList{QString(), path, path}));
    EXPECT_TRUE(w.sink.messages.empty());
}

TEST(TextFileCommands, UnreadableFileIsReportedAndTheTextKept) {
    QTemporaryDir dir;
    Window w;
    w.files.answers = {dir.filePath("missing.txt")};
    w.open();
    EXPECT_EQ(w.text, QStringLiteral("unchanged"));
    ASSERT_EQ(w.sink.messages.size(), 1u);
    EXPECT_EQ(w.sink.messages[0].title, kWarningTitle);
    EXPECT_TRUE(w.sink.messages[0].text.contains(QStringLiteral("missing.txt")));
}

TEST(TextFileCommands, CharactersGbkLacksAreNamedBeforeSaving) {
    QTemporaryDir dir;
    const QString path = dir.filePath("k.txt");
    Window w;
    w.text = QStringLiteral("A한B");
    w.questions.answer = false;
    w.files.answers = {path, path};
    w.save();
    ASSERT_EQ(w.questions.asked.size(), 1);
    EXPECT_TRUE(w.questions.asked[0].contains(QStringLiteral("한")));
    EXPECT_FALSE(QFile::exists(path));

    w.questions.answer = true;
    w.save();
    EXPECT_EQ(readFile(path), QByteArray("A?B\r\n"));
}

// U+FEFF is dropped by the conversion, not turned into "?": it is named too, by its code since it
// cannot be seen, before anything is written.
TEST(TextFileCommands, AnInvisibleCharacterSavingDropsIsNamedByItsCode) {
    QTemporaryDir dir;
    const QString path = dir.filePath("bom.txt");
    Window w;
    w.text = QStringLiteral("A\uFEFFB");
    w.questions.answer = false;
    w.files.answers = {path};
    w.save();
    ASSERT_EQ(w.questions.asked.size(), 1);
    EXPECT_TRUE(w.questions.asked[0].contains(QStringLiteral("U+FEFF")))
        << w.questions.asked[0].toStdString();
    EXPECT_FALSE(QFile::exists(path));
}

TEST(TextFileCommands, FailedSaveIsReported) {
    QTemporaryDir dir;
    Window w;
    w.files.answers = {dir.filePath("no/such/folder/x.txt")};
    w.save();
    ASSERT_EQ(w.sink.messages.size(), 1u);
    EXPECT_TRUE(w.sink.messages[0].text.contains(QStringLiteral("无法保存")));
}

// A file a Linux editor wrote opens as UTF-8 with a word about it, and saving keeps it UTF-8 and
// says so; when another reading was close the user is asked and may take that one.
TEST(TextFileCommands, AFileKeepsItsEncodingAndTheUserIsToldWhichItIs) {
    QTemporaryDir dir;
    const QString path = dir.filePath("vim.txt");
    writeFile(path, QStringLiteral("欢迎光临！！\n").toUtf8());
    Window w;
    w.files.answers = {path, path};
    w.open();
    EXPECT_EQ(w.text, QStringLiteral("欢迎光临！！\n"));
    ASSERT_EQ(w.sink.messages.size(), 1u);
    EXPECT_EQ(w.sink.messages[0].title, kAppTitle);
    EXPECT_TRUE(w.sink.messages[0].text.contains(QStringLiteral("was read as UTF-8")));
    w.text += QStringLiteral("今日特价");
    w.save();
    EXPECT_EQ(readFile(path), QStringLiteral("欢迎光临！！\n今日特价\r\n").toUtf8());
    ASSERT_EQ(w.sink.messages.size(), 2u);
    EXPECT_TRUE(w.sink.messages[1].text.contains(QStringLiteral("was saved as UTF-8")));

    // "!!!本店" in GBK is valid Big5 too, and the two readings are close: asked, the user keeps
    // GBK or takes Big5.
    const QString close = dir.filePath("close.txt");
    writeFile(close, toCodePage(QStringLiteral("!!!本店")));
    for (const bool takeRival : {false, true}) {
        Window c;
        c.files.answers = {close};
        c.questions.answer = takeRival;
        c.open();
        ASSERT_EQ(c.questions.asked.size(), 1);
        EXPECT_TRUE(c.questions.asked[0].contains(QStringLiteral("Read it as Big5 instead?")));
        EXPECT_EQ(c.text, takeRival ? QStringLiteral("!!!掛虛") : QStringLiteral("!!!本店"));
        EXPECT_EQ(c.encoding.encoding, takeRival ? TextEncoding::Big5 : TextEncoding::Gbk);
    }
}

// On a full disk the window says so with the system's reason, and the old file stays.
TEST(TextFileCommands, ASaveOnAFullDiskSaysWhyAndKeepsTheOldFile) {
    FullDisk disk;
    if (!disk.mounted()) GTEST_SKIP() << FullDisk::whyNot();
    Window w;
    w.text = QString(12000, QLatin1Char('n'));
    w.files.answers = {disk.oldFile()};
    w.save();
    ASSERT_EQ(w.sink.messages.size(), 1u);
    EXPECT_TRUE(w.sink.messages[0].text.contains(
        QStringLiteral("could not be saved: No space left on device (the old file is unchanged)")))
        << w.sink.messages[0].text.toStdString();
    EXPECT_EQ(readFile(disk.oldFile()), FullDisk::oldBytes());
    EXPECT_TRUE(disk.strayFiles().isEmpty());
}
