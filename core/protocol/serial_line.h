#pragma once

#include "common/sign_geometry.h"
#include "common/system_error_text.h"

#include "port/port_hold.h"
#include "protocol/line_output.h"

#include <QByteArray>
#include <QObject>
#include <QSerialPort>
#include <QString>

#include <chrono>
#include <functional>

namespace tavlo {

// "38400,N,8,1" as QSerialPort values.
struct LineSettings {
    qint32 baudRate = 0;
    QSerialPort::Parity parity = QSerialPort::NoParity;
    QSerialPort::DataBits dataBits = QSerialPort::Data8;
    QSerialPort::StopBits stopBits = QSerialPort::OneStop;
};
// False when the text is not a setting a port can take.
bool parseLineSettings(const QString& text, LineSettings* out);
// A sign model's line as a setting: "38400,N,8,1" for the sign there is.
QString lineSettingsText(const SignGeometry& geometry);

// One serial device as the system drives it: opened by its path with its line settings, written
// to, read from and closed. Failures throw SerialError with the numbers of serial_error.h. The
// serial control's names (CommPort, PortOpen, Output, ...) are SerialLink's, above this.
class SerialLine : public QObject {
    Q_OBJECT
  public:
    explicit SerialLine(QObject* parent = nullptr);
    ~SerialLine() override;

    // Opens the device, refusing a device another program holds, and empties its input: bytes
    // from before the open are not ours to read.
    // `name` is what messages call the port (the COM number the user knows it by, say); the
    // path by default.
    void open(const QString& devicePath, const LineSettings& settings, const QString& name = {});
    // Closes at once, never waiting on the line: bytes still queued then are dropped and
    // reported (kLineStalled), never lost silently; a device that vanished while open is
    // reported here (kDeviceLost) unless something reported it before. Closing a closed line
    // reports only that.
    void close();
    bool isOpen() const { return port_.isOpen(); }
    // The device of the last open, and the line it was opened with.
    const QString& devicePath() const { return path_; }
    const LineSettings& settings() const { return settings_; }
    // True when the device vanished while open and that has not been reported yet.
    bool deviceLost() const { return lost_; }

    // Queues one block of bytes for sending, unchanged and in order, and hands to the device at
    // once as much of it as the device takes now.
    void write(const QByteArray& bytes);
    // Hands queued bytes to the device as far as it takes them now; never waits.
    void handOff();
    // Bytes queued here that the device has not taken yet.
    qint64 bytesNotHandedOff() const;
    // Bytes not on the wire yet: those queued here and those the driver still holds.
    qint64 bytesNotSent() const;
    // Bytes that queued to be sent, dropped.
    void dropOutput();

    // Received bytes waiting to be read, and all of them read (leaving none).
    qint64 bytesReceived() const;
    QByteArray takeReceived();
    void dropInput();
    void setInputCapacity(qint64 bytes);

    // What the line tells about its driver's output queue, and what it tells of each hand-off,
    // where a test puts its own: a pseudo-terminal passes bytes on the moment it takes them, so a
    // driver that holds them (a slow or stuck wire) is played by a test, and the moment a frame
    // went to the device is known here first, before any reader at the far end sees it.
    //   driverQueue: bytes the driver holds, asked in place of the system (driverQueuedBytes).
    //   handedOff: told each time handOff() gave the device bytes, with when (right after).
    using DriverQueue = std::function<qint64(NativePortHandle)>;
    using HandOffWatch = std::function<void(std::chrono::steady_clock::time_point, qint64 bytes)>;
    void setDriverQueue(DriverQueue queue) { driverQueue_ = std::move(queue); }
    void setHandOffWatch(HandOffWatch watch) { handOffWatch_ = std::move(watch); }

  signals:
    // Bytes have arrived.
    void received();

  private:
    void onErrorOccurred(QSerialPort::SerialPortError error);
    [[noreturn]] void throwOpenFailure(const QString& path);
    // Throws kDeviceLost once for a device that vanished.
    void reportLoss();

    QSerialPort port_;
    // Our own hold on the device while it is open, so that other programs see it taken.
    PortClaim claim_;
    QString path_;
    QString name_;  // the port as messages name it
    LineSettings settings_;
    // Set when the device vanished while open; reported once by the next operation.
    bool lost_ = false;
    // The system's reason, when it says more than that the device is gone.
    SystemErrorText lostReason_;
    DriverQueue driverQueue_ = driverQueuedBytes;
    HandOffWatch handOffWatch_;
};

}  // namespace tavlo
