#pragma once

#include "port_hold.h"

#include <QByteArray>
#include <QObject>
#include <QSerialPort>
#include <QString>

namespace tavlo {

class PortMap;

// The serial line to the sign as the commands drive it. Members keep the serial control's names;
// failures throw SerialError with the control's numbers (serial_error.h).
class SerialLink : public QObject {
    Q_OBJECT
  public:
    static constexpr int kEventReceive = 2;  // CommEvent: bytes have arrived

    explicit SerialLink(const PortMap& portMap, QObject* parent = nullptr);
    ~SerialLink() override;

    // The start values the window gives the link while it loads (COM1, 38400 8N1, ...).
    void applyStartValues();

    int CommPort() const { return commPort_; }
    void setCommPort(int port) { commPort_ = port; }
    // The device the current port maps to.
    QString devicePath() const;

    const QString& Settings() const { return settings_; }
    void setSettings(const QString& settings) { settings_ = settings; }

    int InputMode() const { return inputMode_; }
    void setInputMode(int mode) { inputMode_ = mode; }
    int InputLen() const { return inputLen_; }
    void setInputLen(int len) { inputLen_ = len; }
    int InBufferSize() const { return inBufferSize_; }
    void setInBufferSize(int size);
    int OutBufferSize() const { return outBufferSize_; }
    void setOutBufferSize(int size) { outBufferSize_ = size; }
    int SThreshold() const { return sThreshold_; }
    void setSThreshold(int t) { sThreshold_ = t; }
    int RThreshold() const { return rThreshold_; }
    void setRThreshold(int t);
    int InBufferCount() const;
    void setInBufferCount(int count);  // 0 empties the input buffer
    int OutBufferCount() const;
    void setOutBufferCount(int count);  // 0 drops what has not been sent

    bool PortOpen() const;
    // true opens CommPort with Settings. false closes at once, never waiting on the line: bytes
    // still queued then are dropped and reported (SerialError kLineStalled), never lost silently.
    void setPortOpen(bool open);

    // Queues one block of bytes for sending, unchanged and in order, and hands to the device at
    // once as much of it as the device takes now.
    void Output(const QByteArray& bytes);
    // Hands queued bytes to the device as far as it takes them now; never waits.
    void handOff();
    // Bytes queued here that the device has not taken yet.
    qint64 bytesNotHandedOff() const;
    // Bytes not on the wire yet: those queued here and those the driver still holds.
    qint64 bytesNotSent() const;
    // Everything waiting in the input buffer; leaves it empty.
    QByteArray Input();
    int CommEvent() const { return commEvent_; }

  signals:
    // One notification per event; CommEvent() tells which.
    void OnComm();

  private:
    void onReadyRead();
    void onErrorOccurred(QSerialPort::SerialPortError error);
    [[noreturn]] void throwOpenFailure(const QString& path);

    const PortMap& portMap_;
    QSerialPort port_;
    // Our own hold on the device while it is open, so that other programs see it taken.
    PortClaim claim_;
    int commPort_ = 1;
    QString settings_ = QStringLiteral("9600,N,8,1");
    int inputMode_ = 0;
    int inputLen_ = 0;
    int inBufferSize_ = 1024;
    int outBufferSize_ = 512;
    int sThreshold_ = 0;
    int rThreshold_ = 0;
    int commEvent_ = 0;
    // Set when the device vanished while open; reported once by the next operation.
    QString lostReason_;
};

// "38400,N,8,1" as QSerialPort values; false when the text is not a setting a port can take.
struct LineSettings {
    qint32 baudRate = 0;
    QSerialPort::Parity parity = QSerialPort::NoParity;
    QSerialPort::DataBits dataBits = QSerialPort::Data8;
    QSerialPort::StopBits stopBits = QSerialPort::OneStop;
};
bool parseLineSettings(const QString& text, LineSettings* out);

}  // namespace tavlo
