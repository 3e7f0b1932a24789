#pragma once

#include "protocol/network_line.h"
#include "protocol/serial_line.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

namespace tavlo {

class PortMap;

// The serial line to the sign as the windows' commands drive it: the fixed interface of the
// serial control the windows were built on (CommPort, Settings, the buffer and threshold
// properties, PortOpen, Output, Input, CommEvent, OnComm), kept under its names. It is a thin
// layer: the work is the line's below it (open with line settings, write, close): SerialLine's for
// a device, NetworkLine's for a port whose device is a network address (tcp://, rfc2217://,
// tls://, rfc2217+tls://, given as it stands or registered under a COM number). The two have
// the same members; the link picks one at each open.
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

    // The device line below, for tests that watch its hand-offs and play its driver.
    SerialLine& line() { return line_; }
    const SerialLine& line() const { return line_; }
    // For the transmission cycle's pacing: hand-off and bytes not yet sent, on whichever line
    // the last open chose.
    void handOff();
    qint64 bytesNotHandedOff() const;
    qint64 bytesNotSent() const;

    // The certificates and connect timeout a network port opens with.
    void setNetworkOptions(NetworkOptions options);
    // Whether the last open (or the one running) went to a network address.
    bool onNetwork() const { return network_ != nullptr; }
    // How far frames reported sent have provably got on a network port; nothing for a device.
    std::optional<NetworkReach> networkReach() const;
    // How long a frame of `bytes` at `baudRate` may take to count as sent on this link: its
    // line time and a margin on a device; on the network the bound for an acknowledgement,
    // which holds that line time many times over.
    int frameSendBoundMs(qsizetype bytes, int baudRate) const;

  signals:
    // One notification per event; CommEvent() tells which.
    void OnComm();

  private:
    void onReceived();

    const PortMap* portMap_ = nullptr;
    QString fixedDevice_;
    SerialLine line_;
    // Made at an open whose device is a network address; while it is there, every line member
    // goes to it.
    std::unique_ptr<NetworkLine> network_;
    NetworkOptions networkOptions_;
    NetworkOptions withRegisteredFiles(NetworkOptions options) const;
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

// What a command's outcome adds for a sign on the network: how far its frames provably got
// ("reached the converter", or "reached the line" where the far line reports its transmitter
// empty). A Chinese line, CR LF, an English line.
QString networkReachText(NetworkReach reach);

}  // namespace tavlo
