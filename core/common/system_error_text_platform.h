#pragma once

#include <QString>

namespace tavlo {

// The system's text for error `code` in the locale this program runs in, as the system's own
// calls (strerror(), FormatMessage() without a language) give it to Qt.
QString localSystemErrorText(int code);

}  // namespace tavlo
