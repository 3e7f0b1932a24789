#pragma once

#include "port/network_address.h"
#include "port/signs_list.h"
#include "protocol/serial_line.h"
#include "protocol/telnet_codec.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QTcpSocket;

namespace tavlo {

// The certificates of a TLS connection and how long a connection may take. Paths only: a key's
// passphrase is asked for when the key needs one and is never kept.
struct NetworkOptions {
    static constexpr int kDefaultConnectTimeoutMs = 5000;
    int connectTimeoutMs = kDefaultConnectTimeoutMs;
    // The certificates the server's must chain to; empty: the system's.
    QString caFile;
    // A client certificate and its key, for a server that asks for one.
    QString certFile;
    QString keyFile;
    // Asked for the key's passphrase (the key file's path); nothing: the user declined.
    std::function<std::optional<QByteArray>(const QString& keyFile)> askPassphrase;
};

// The options with a sign's own TLS files in place of theirs when it names any: the files of its
// line in a signs list or of its registration stand before the ones the command was given.
NetworkOptions withTlsFiles(NetworkOptions options, const TlsFiles& files);

// How far a frame reported sent has provably got: to the converter (it acknowledged the bytes;
// its own line may still be holding them), or out on the far line (the converter's line state
// said the transmitter is empty).
enum class NetworkReach { Converter, Line };

// A sign's serial line behind a serial device server or ser2net, with SerialLine's members so
// that either can drive a sign. "Sent" means the far end has the bytes: bytesNotSent() counts
// everything the peer has not acknowledged, and with RFC 2217 where the server reports its line
// state, also a frame whose line has not reported the transmitter empty since. Failures throw
// SerialError with the numbers of serial_error.h, each naming the address.
class NetworkLine : public QObject {
    Q_OBJECT
  public:
    // How long written bytes may stay unacknowledged before the connection counts as stalled.
    // A lost segment is retransmitted after the retransmission timeout, whose start value is 1 s
    // (RFC 6298) and whose floor is 200 ms on Linux; 3 s lets a path with a round trip of up to
    // about 1 s lose a segment and recover, while a peer that stopped reading is named as
    // stalled within a few frames' time. The system gives the connection up at the same bound.
    static constexpr int kAckBoundMs = 3000;
    // The most handed to Qt's socket at once: a frame fits, and what Qt holds is never more.
    static constexpr int kHandOffChunk = 4096;

    explicit NetworkLine(QObject* parent = nullptr);
    ~NetworkLine() override;

    void setOptions(NetworkOptions options) { options_ = std::move(options); }

    // Connects to the address (`tcp://...`, `rfc2217://...`, `tls://...`, `rfc2217+tls://...`)
    // within the connect timeout, handling window events meanwhile; with RFC 2217 sets the far
    // line to `settings` and waits for the server to confirm.
    void open(const QString& address, const LineSettings& settings);
    // Closes at once; bytes not yet acknowledged are dropped and reported (kLineStalled); a
    // connection lost while open is reported here (kDeviceLost) unless something reported it.
    void close();
    bool isOpen() const;
    // The address of the last open, as messages name it.
    const QString& devicePath() const { return name_; }
    bool deviceLost() const { return !lostReason_.english.isEmpty(); }

    void write(const QByteArray& bytes);
    void handOff();
    qint64 bytesNotHandedOff() const;
    qint64 bytesNotSent() const;
    void dropOutput();

    qint64 bytesReceived() const { return received_.size(); }
    QByteArray takeReceived();
    void dropInput() { received_.clear(); }
    void setInputCapacity(qint64 bytes) { inputCapacity_ = bytes; }

    // How far a frame reported sent has got on this connection.
    NetworkReach reach() const {
        return lineReports_ ? NetworkReach::Line : NetworkReach::Converter;
    }

    using HandOffWatch = SerialLine::HandOffWatch;
    void setHandOffWatch(HandOffWatch watch) { handOffWatch_ = std::move(watch); }

  signals:
    void received();

  private:
    void connectSocket(const NetworkAddress& address);
    void setUpComPort(const LineSettings& settings);
    void readAvailable();
    void onError();
    void reportLoss();
    [[noreturn]] void fail(int number, const QString& chinese, const QString& english);
    void dropSocket();
    // Bytes Qt's socket holds that the system has not taken.
    qint64 socketQueue() const;
    // Gives the socket the next chunk once it holds nothing; false when the socket refused it.
    bool pushQueued();

    NetworkOptions options_;
    std::unique_ptr<QTcpSocket> socket_;
    NetworkAddress address_;
    QString name_;
    TelnetDecoder decoder_;
    QByteArray received_;
    qint64 inputCapacity_ = 1024;
    // Written, not yet given to the socket (telnet-escaped where it speaks telnet).
    QByteArray queued_;
    // RFC 2217: the server's answers to the line setup, and whether it reports its line state.
    int setupAnswers_ = 0;
    bool comPortRefused_ = false;
    bool lineReports_ = false;
    bool awaitingLineEmpty_ = false;
    // Bytes written since the peer last had all of them, kept when the connection is lost: they
    // never count as sent.
    mutable qint64 unconfirmed_ = 0;
    SystemErrorText lostReason_;
    HandOffWatch handOffWatch_;
};

}  // namespace tavlo
