// Every file the programs write replaces the old one only once it is whole on the disk: a flush
// that fails (a full disk) keeps the old file byte for byte, leaves no temporary file and reports
// the system's reason in both languages. Through the seam that fails the flush, and on a real
// full file system where the test may mount one.
#include "common/checked_save.h"
#include "full_disk.h"
#include "run_program.h"
#include "test_files.h"
#include "text/text_file.h"

#include <QDir>
#include <QTemporaryDir>

#include <cerrno>

#include <gtest/gtest.h>

using namespace tavlo;
using namespace tavlo::test;

namespace {

int noSpace(QFileDevice&) {
    return ENOSPC;
}

QStringList filesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden);
}

}  // namespace

TEST(CheckedSave, AFailedFlushKeepsTheOldFileAndSaysWhy) {
    const struct {
        const char* name;
        bool oldFileThere;
    } cases[] = {{"over an old file", true}, {"a new file", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("sign.txt"));
        if (c.oldFileThere) writeFile(path, "old text\r\n");
        const std::optional<SystemErrorText> why = saveWhole(path, QByteArray(12002, 'n'), noSpace);
        ASSERT_TRUE(why.has_value());
        EXPECT_EQ(why->english, QStringLiteral("No space left on device"));
        EXPECT_FALSE(why->chinese.isEmpty());
        if (c.oldFileThere) {
            EXPECT_EQ(readFile(path), QByteArray("old text\r\n"));
            EXPECT_EQ(filesIn(dir.path()), QStringList{QStringLiteral("sign.txt")});
        } else {
            EXPECT_TRUE(filesIn(dir.path()).isEmpty())
                << filesIn(dir.path()).join(' ').toStdString();
        }
    }
    // The real flush writes the file whole.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sign.txt"));
    EXPECT_FALSE(saveWhole(path, QByteArray(12002, 'n')).has_value());
    EXPECT_EQ(readFile(path), QByteArray(12002, 'n'));
}

// A 12 002-byte text saved where only about 8 KiB are free.
TEST(CheckedSave, ATextSavedOnAFullDiskKeepsTheOldFile) {
    FullDisk disk;
    if (!disk.mounted()) GTEST_SKIP() << FullDisk::whyNot();
    const TextFileResult r = writeTextFile(disk.oldFile(), QString(12000, QLatin1Char('n')));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.whyEnglish, QStringLiteral("No space left on device"));
    EXPECT_EQ(readFile(disk.oldFile()), FullDisk::oldBytes());
    EXPECT_TRUE(disk.strayFiles().isEmpty()) << disk.strayFiles().join(' ').toStdString();
}

// tavlo render --png and the virtual sign's --png write their pictures the same way.
TEST(CheckedSave, APictureWrittenOnAFullDiskKeepsTheOldFile) {
    FullDisk disk;
    if (!disk.mounted()) GTEST_SKIP() << FullDisk::whyNot();
    const ProgramResult r = runProgram(
        QStringLiteral(TAVLO_BIN_DIR "/tavlo"),
        {"render", "--png", disk.oldFile(), "--scale", "8", QString(200, QChar(0x6B22))});
    EXPECT_EQ(r.exitCode, 1) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("No space left on device"))) << r.err.toStdString();
    EXPECT_EQ(readFile(disk.oldFile()), FullDisk::oldBytes());
    EXPECT_TRUE(disk.strayFiles().isEmpty()) << disk.strayFiles().join(' ').toStdString();
}
