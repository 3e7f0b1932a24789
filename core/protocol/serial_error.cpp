/*
 * Turns a SerialError into the text a user reads. An empty result from fixedSerialMessage sends
 * serialErrorMessage on to build a two-language message, mostly through stoppedMessage, while
 * fixedSerialMessageWithDevice extends the same fixed texts with the error's detail and an English
 * line.
 */
#include "protocol/serial_error.h"

#include "common/user_messages.h"

namespace tavlo {

QString fixedSerialMessage(int number) {
    switch (number) {
        case serial_error::kNoSuchPort:
            return QStringLiteral("端口无效");
        case serial_error::kPortInUse:
            return QStringLiteral("端口被占用");
        case serial_error::kDeviceNotOpen:
            return QStringLiteral("设备没有打开");
        case serial_error::kSettingsRefused:
            return QStringLiteral("不能设置端口状态");
        default:
            return {};
    }
}

QString stoppedMessage(const QString& reasonChinese, const QString& reasonEnglish,
                       const QString& placeChinese, const QString& placeEnglish) {
    // Brackets and the leading space belong to the place, so without one neither line shows a gap:
    // "The command stopped: ...".
    const QString zhPlace =
        placeChinese.isEmpty() ? QString() : QStringLiteral("（%1）").arg(placeChinese);
    const QString enPlace =
        placeEnglish.isEmpty() ? QString() : QStringLiteral(" %1").arg(placeEnglish);
    // One arg() call fills all four markers in a single pass, so a "%1" inside a reason or place
    // is not substituted again.
    return QStringLiteral("命令已中止%1：%2\r\nThe command stopped%3: %4")
        .arg(zhPlace, reasonChinese, enPlace, reasonEnglish);
}

QString serialErrorMessage(const SerialError& error, const QString& placeChinese,
                           const QString& placeEnglish) {
    // A fixed text is returned alone: 8005 gives just its Chinese words, and the detail, reasons
    // and place are left out.
    const QString fixed = fixedSerialMessage(error.number());
    if (!fixed.isEmpty()) return fixed;
    const QString& d = error.detail();
    // A system's reason, where the error has one, in each line's language.
    const QString zh = error.reasonChinese().isEmpty() ? d : error.reasonChinese();
    // Without a reason, the detail stands in for it in either language.
    const QString en = error.reasonEnglish().isEmpty() ? d : error.reasonEnglish();
    switch (error.number()) {
        case serial_error::kNoPermission:
            return QStringLiteral("没有权限打开端口 %1。%2\r\nNo permission to open %1. %3")
                .arg(d, dialoutAdvice().chinese, dialoutAdvice().english);
        case serial_error::kDeviceLost:
            // SerialLine leaves the reason empty for a vanished device. Here the fallback above
            // would repeat the device name in the brackets, so this wording has none.
            if (error.reasonEnglish().isEmpty()) {
                return stoppedMessage(
                    QStringLiteral("%1 上的设备已断开，端口已关闭").arg(d),
                    QStringLiteral("the device on %1 was disconnected; the port is closed").arg(d),
                    placeChinese, placeEnglish);
            }
            return stoppedMessage(
                QStringLiteral("%1 上的设备已断开（%2），端口已关闭").arg(d, zh),
                QStringLiteral("the device on %1 was disconnected (%2); the port is closed")
                    .arg(d, en),
                placeChinese, placeEnglish);
        case serial_error::kLineStalled:
            return stoppedMessage(
                QStringLiteral("线路不接收数据（%1），未送出的数据已丢弃，端口已关闭").arg(d),
                QStringLiteral("the line does not take data (%1); what was not sent is dropped "
                               "and the port is closed")
                    .arg(d),
                placeChinese, placeEnglish);
        default:
            // The number goes in first; its digits cannot form a marker, so the second arg() finds
            // only %2. A failed write reads "serial error 8102 (reason)".
            return stoppedMessage(
                QStringLiteral("串口错误 %1（%2）").arg(error.number()).arg(zh),
                QStringLiteral("serial error %1 (%2)").arg(error.number()).arg(en), placeChinese,
                placeEnglish);
    }
}

QString fixedSerialMessageWithDevice(const SerialError& error) {
    const QString fixed = fixedSerialMessage(error.number());
    if (fixed.isEmpty()) return {};
    const QString& device = error.detail();
    QString english;
    switch (error.number()) {
        case serial_error::kNoSuchPort:
            english = QStringLiteral("There is no port %1").arg(device);
            break;
        case serial_error::kPortInUse:
            english = QStringLiteral("The port %1 is in use").arg(device);
            break;
        case serial_error::kDeviceNotOpen:
            english = QStringLiteral("The device %1 is not open").arg(device);
            break;
        // Only kSettingsRefused arrives here, since numbers without a fixed text have already
        // returned.
        default:
            english = QStringLiteral("The port refuses the line settings (%1)").arg(device);
            break;
    }
    QString chinese = QStringLiteral("%1：%2").arg(fixed, device);
    // The Chinese reason decides for both lines, so a SerialError must carry its two reasons
    // together.
    if (!error.reasonChinese().isEmpty()) {
        chinese += QStringLiteral("（%1）").arg(error.reasonChinese());
        english += QStringLiteral(": %1").arg(error.reasonEnglish());
    }
    // The English full stop is added last, after any reason, so the branches above must not end
    // with one: "The port COM3 is in use: reason."
    return QStringLiteral("%1\r\n%2.").arg(chinese, english);
}

}  // namespace tavlo
