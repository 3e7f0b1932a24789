#include "common/system_error_text.h"
#include "common/system_error_text_platform.h"

#include <locale.h>
#include <cerrno>
#include <clocale>
#include <cstring>

namespace tavlo {

namespace {

// A locale of the given names, made once and kept for the program's life; 0 when none of them
// is installed.
locale_t firstLocale(std::initializer_list<const char*> names) {
    for (const char* name : names)
        if (const locale_t made = ::newlocale(LC_ALL_MASK, name, locale_t(0))) return made;
    return locale_t(0);
}

// glibc's messages are untranslated in the C locale: its English.
locale_t englishLocale() {
    static const locale_t english = firstLocale({"C"});
    return english;
}

// The Chinese text comes from glibc's zh_CN catalogue, which a UTF-8 locale hands out as UTF-8.
locale_t chineseLocale() {
    static const locale_t chinese = firstLocale({"zh_CN.UTF-8", "zh_CN.utf8"});
    return chinese;
}

QString textIn(int code, locale_t locale) {
    return QString::fromUtf8(::strerror_l(code, locale));
}

// C's texts are ASCII; "C" is always there, the check keeps strerror_l from a null locale.
QString englishText(int code) {
    const locale_t english = englishLocale();
    return english ? textIn(code, english) : QString::fromLatin1(std::strerror(code));
}

}  // namespace

SystemErrorText systemErrorText(int code) {
    const QString english = englishText(code);
    if (const locale_t chinese = chineseLocale()) return {textIn(code, chinese), english};
    // No zh_CN locale made here: the Chinese text of a Chinese locale the program runs in, if
    // any, else English.
    const char* messages = std::setlocale(LC_MESSAGES, nullptr);
    if (messages && std::strncmp(messages, "zh", 2) == 0)
        return {localSystemErrorText(code), english};
    return {english, english};
}

int lastSystemError() {
    return errno;
}

QString localSystemErrorText(int code) {
    return QString::fromLocal8Bit(std::strerror(code));
}

}  // namespace tavlo
