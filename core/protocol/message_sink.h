#pragma once

#include <QString>

namespace tavlo {

class SerialError;

inline const QString kAppTitle = QStringLiteral("Tavlo");     // caption of completion messages
inline const QString kWarningTitle = QStringLiteral("注意");  // caption of warnings

// Where the system's messages go: message boxes in the windows, the terminal in the CLI, a
// recorder in tests. Both calls return when the user has taken note.
class MessageSink {
  public:
    virtual ~MessageSink() = default;
    // OK box without icon, captioned with the application's title.
    virtual void completion(const QString& text) = 0;
    // Information box titled "注意".
    virtual void warning(const QString& text) = 0;
    // A command ended by a serial failure. `message` is what the windows show (for the serial
    // control's four numbers their fixed text alone); a sink that can say more may use `error`.
    virtual void serialFailure(const SerialError& error, const QString& message) {
        (void)error;
        warning(message);
    }
};

}  // namespace tavlo
