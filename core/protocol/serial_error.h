#pragma once

#include "common/user_error.h"

#include <QString>

#include <exception>

namespace tavlo {

// Failure numbers of the serial link. The first four are the serial control's own numbers and
// keep their fixed messages; the others are this program's, shown with their detail.
namespace serial_error {
constexpr int kNoSuchPort = 8002;  // "端口无效"
constexpr int kPortInUse = 8005;   // "端口被占用": open already, by us or by another program
constexpr int kDeviceNotOpen = 8012;    // "设备没有打开"
constexpr int kSettingsRefused = 8015;  // "不能设置端口状态"
constexpr int kNoPermission = 8100;     // the user may not open the device (Linux: dialout group)
constexpr int kDeviceLost = 8101;       // the adapter vanished while the link was open
constexpr int kWriteFailed = 8102;      // the device refused the bytes
constexpr int kOpenFailed = 8103;       // any other reason the device would not open
constexpr int kLineStalled = 8104;      // the line took no data in the time a frame needs
}  // namespace serial_error

class SerialError : public std::exception {
  public:
    SerialError(int number, QString detail) : number_(number), detail_(std::move(detail)) {}
    // `detail` names the device; the reason says why it failed there, when that is known.
    SerialError(int number, QString detail, QString reasonChinese, QString reasonEnglish)
        : number_(number),
          detail_(std::move(detail)),
          reasonChinese_(std::move(reasonChinese)),
          reasonEnglish_(std::move(reasonEnglish)) {}
    int number() const { return number_; }
    const QString& detail() const { return detail_; }
    const QString& reasonChinese() const { return reasonChinese_; }
    const QString& reasonEnglish() const { return reasonEnglish_; }
    const char* what() const noexcept override { return "serial error"; }

  private:
    int number_;
    QString detail_;
    QString reasonChinese_;
    QString reasonEnglish_;
};

// A command refused or stopped for a reason of its own (a text too long for the sign's store, a
// text that became shorter...).
class CommandError : public UserError {
  public:
    using UserError::UserError;
};

// The fixed message of one of the serial control's four numbers, or an empty text for others.
QString fixedSerialMessage(int number);

// The message a command shows when it stopped: the fixed text for the four numbers, otherwise a
// Chinese then English sentence saying that the command stopped, why, and (when given) where.
QString serialErrorMessage(const SerialError& error, const QString& placeChinese = {},
                           const QString& placeEnglish = {});
// One of the four fixed texts where there is room for more (the CLI): it names the device, says
// why when that is known, and has an English line. Empty for the other numbers.
QString fixedSerialMessageWithDevice(const SerialError& error);
QString stoppedMessage(const QString& reasonChinese, const QString& reasonEnglish,
                       const QString& placeChinese = {}, const QString& placeEnglish = {});

}  // namespace tavlo
