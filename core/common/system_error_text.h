#pragma once

#include <QString>

namespace tavlo {

// The system's own text for one of its error numbers, in the two languages of a message. The
// English line of a message takes `english` and the Chinese line `chinese`, whatever locale the
// program runs in: glibc translates strerror() into the locale's language, which would put
// Chinese into the English line under zh_CN (and English into the Chinese line under C).
struct SystemErrorText {
    QString chinese;
    QString english;
};

// The texts of `code`: an errno value on Linux, a Win32 error code (GetLastError()) on Windows.
// Where the system has no Chinese text for it (no Chinese locale installed), both are English.
SystemErrorText systemErrorText(int code);

// The error number the last failed system call of this thread left: errno on Linux,
// GetLastError() on Windows.
int lastSystemError();

// The texts behind `shown`, the error text a Qt class reports (QFileDevice::errorString()), which
// keeps no error number. `code` is lastSystemError() taken right after the failed call: when
// `shown` is that error's text (as the locale gives it, in English, or as Qt's own translation
// words it), both of its texts; otherwise `shown` is no system text (a message Qt makes itself)
// and stands in both lines.
SystemErrorText systemErrorTextOf(const QString& shown, int code);

}  // namespace tavlo
