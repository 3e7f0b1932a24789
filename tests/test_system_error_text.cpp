#include "common/system_error_text.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

using namespace tavlo;

// Each line of a message takes the system's text in its own language, whatever locale the suite
// runs in (it runs in C and in zh_CN.UTF-8).
TEST(SystemErrorText, EachLanguageHasItsOwnText) {
    struct Case {
        const char* name;
        int code;
        const char* english;
        const char* chinese;
    };
    const Case cases[] = {
        {"no such file", ENOENT, "No such file or directory", "没有那个文件或目录"},
        {"link loop", ELOOP, "Too many levels of symbolic links", "符号连接的层数过多"},
        {"permission", EACCES, "Permission denied", "权限不够"},
        {"disk full", ENOSPC, "No space left on device", "设备上没有空间"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SystemErrorText texts = systemErrorText(c.code);
        EXPECT_EQ(texts.english, QString::fromUtf8(c.english));
        EXPECT_EQ(texts.chinese, QString::fromUtf8(c.chinese));
    }
}

// Qt's classes keep the text of an error, not its number: the number the failed call left
// finds both texts when the shown text is that error's, and otherwise the shown text stands.
TEST(SystemErrorText, AShownTextIsMatchedToItsNumber) {
    const QString local = QString::fromLocal8Bit(std::strerror(ELOOP));
    const QString english = QStringLiteral("Too many levels of symbolic links");
    const QString chinese = QStringLiteral("符号连接的层数过多");
    const QString ownWords = QStringLiteral("Existing file /tmp/x is not writable");
    struct Case {
        const char* name;
        QString shown;
        int code;
        QString wantChinese;
        QString wantEnglish;
    };
    const Case cases[] = {
        {"the locale's text", local, ELOOP, chinese, english},
        {"the English text", english, ELOOP, chinese, english},
        {"the Chinese text", chinese, ELOOP, chinese, english},
        {"Qt's own words", ownWords, ELOOP, ownWords, ownWords},
        {"another error's number", local, ENOENT, local, local},
        {"no number", local, 0, local, local},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SystemErrorText texts = systemErrorTextOf(c.shown, c.code);
        EXPECT_EQ(texts.chinese, c.wantChinese);
        EXPECT_EQ(texts.english, c.wantEnglish);
    }
}
