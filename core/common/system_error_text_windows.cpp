#include "common/system_error_text.h"
#include "common/system_error_text_platform.h"

#include <windows.h>

namespace tavlo {

namespace {

// The system's message for `code` in `language`, as FormatMessage words it; empty when the
// system holds no text for it in that language (a Chinese Windows often has no English
// message table installed: ERROR_RESOURCE_LANG_NOT_FOUND).
QString messageIn(int code, DWORD language) {
    wchar_t* buffer = nullptr;
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, static_cast<DWORD>(code), language, reinterpret_cast<LPWSTR>(&buffer), 0, nullptr);
    QString text;
    if (length != 0 && buffer) text = QString::fromWCharArray(buffer, static_cast<int>(length));
    if (buffer) ::LocalFree(buffer);
    // The messages end with a line break, which a message line must not carry.
    while (text.endsWith(QLatin1Char('\n')) || text.endsWith(QLatin1Char('\r'))) text.chop(1);
    return text;
}

}  // namespace

SystemErrorText systemErrorText(int code) {
    QString english = messageIn(code, MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US));
    // No English table: the number stays readable in an English line.
    if (english.isEmpty()) english = QStringLiteral("system error %1").arg(code);
    QString chinese = messageIn(code, MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_SIMPLIFIED));
    if (chinese.isEmpty()) chinese = english;
    return {chinese, english};
}

int lastSystemError() {
    return static_cast<int>(::GetLastError());
}

QString localSystemErrorText(int code) {
    // The language Qt's own qt_error_string() asks for.
    return messageIn(code, MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT));
}

}  // namespace tavlo
