#pragma once

#include "protocol/serial_line.h"

#include <QByteArray>
#include <QObject>
#include <QString>

namespace tavlo {

class PortMap;

// The serial line to the sign as the windows' commands drive it: the fixed interface of the
// serial control the windows were built on (CommPort, Settings, the buffer and threshold
// properties, PortOpen, Output, Input, CommEvent, OnComm), kept under its names. It is a thin
// layer: the work is SerialLine's (open a path with line settings, write, close), below it.
// Failures throw SerialError with the control's numbers (serial_error.h).
class SerialLink : public QObject {
    Q_OBJECT
  public:
    static constexpr int kEventReceive = 2;  // CommEvent: bytes have arrived

    // A link whose port is a COM number, found through `portMap`.
    explicit SerialLink(const PortMap& portMap, QObject* parent = nullptr);
    // A link to one device named by its path, for callers that have no COM number (the CLI
    // given a device path): CommPort plays no part in finding it.
    explicit SerialLink(QString devicePath, QObject* parent = nullptr);
    ~SerialLink() override;

    // The start values the window gives the link while it loads (COM1, 38400 8N1, ...).
    void applyStartValues();

    int CommPort() const { return commPort_; }
    void setCommPort(int port) { commPort_ = port; }
    // The device the link opens: the one the current port maps to, or the one it was made for.
    QString devicePath() const;
    // The port as messages name it (PortMap::portLabel), or the device it was made for.
    QString portLabel() const;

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
    // Everything waiting in the input buffer; leaves it empty.
    QByteArray Input();
    int CommEvent() const { return commEvent_; }

    // The line below, for the transmission cycle's pacing (hand-off, bytes not yet sent).
    SerialLine& line() { return line_; }
    const SerialLine& line() const { return line_; }
    void handOff() { line_.handOff(); }
    qint64 bytesNotHandedOff() const { return line_.bytesNotHandedOff(); }
    qint64 bytesNotSent() const { return line_.bytesNotSent(); }
    // The baud rate the line was last opened at (Settings as they were then); 0 before any open.
    int openBaudRate() const { return line_.settings().baudRate; }

  signals:
    // One notification per event; CommEvent() tells which.
    void OnComm();

  private:
    void onReceived();

    const PortMap* portMap_ = nullptr;
    QString fixedDevice_;
    SerialLine line_;
    int commPort_ = 1;
    QString settings_ = QStringLiteral("9600,N,8,1");
    int inputMode_ = 0;
    int inputLen_ = 0;
    int inBufferSize_ = 1024;
    int outBufferSize_ = 512;
    int sThreshold_ = 0;
    int rThreshold_ = 0;
    int commEvent_ = 0;
};

}  // namespace tavlo
