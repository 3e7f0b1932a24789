#include "protocol/network_line.h"

#include "protocol/pacer.h"
#include "protocol/serial_error.h"
#include "protocol/socket_ack.h"

#include <QFile>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>
#include <QStringList>
#include <QTcpSocket>

#include <algorithm>

namespace tavlo {

namespace {

constexpr int kSetupAnswers = 4;  // baud rate, data size, parity, stop size

QSslSocket* asTls(QTcpSocket* socket) {
    return qobject_cast<QSslSocket*>(socket);
}

// A key in whichever algorithm its file holds.
QSslKey readKey(const QByteArray& pem, const QByteArray& passphrase) {
    for (QSsl::KeyAlgorithm algorithm : {QSsl::Rsa, QSsl::Ec, QSsl::Dsa}) {
        QSslKey key(pem, algorithm, QSsl::Pem, QSsl::PrivateKey, passphrase);
        if (!key.isNull()) return key;
    }
    return {};
}

}  // namespace

NetworkOptions withTlsFiles(NetworkOptions options, const TlsFiles& files) {
    if (files.empty()) return options;
    options.caFile = files.caFile;
    options.certFile = files.certFile;
    options.keyFile = files.keyFile;
    return options;
}

NetworkLine::NetworkLine(QObject* parent) : QObject(parent) {}

NetworkLine::~NetworkLine() {
    if (socket_) socket_->abort();
}

bool NetworkLine::isOpen() const {
    return socket_ && socket_->state() == QAbstractSocket::ConnectedState;
}

void NetworkLine::fail(int number, const QString& chinese, const QString& english) {
    dropSocket();
    throw SerialError(number, name_, QStringLiteral("%1：%2").arg(name_, chinese),
                      QStringLiteral("%1: %2").arg(name_, english));
}

void NetworkLine::dropSocket() {
    if (!socket_) return;
    socket_->disconnect(this);
    socket_->abort();
    socket_.release()->deleteLater();
}

void NetworkLine::open(const QString& address, const LineSettings& settings) {
    if (isOpen()) throw SerialError(serial_error::kPortInUse, name_);
    name_ = address;
    const NetworkAddressParse parsed = parseNetworkAddress(address);
    if (!parsed.address) {
        const QStringList lines = parsed.refusal.split(QStringLiteral("\r\n"));
        throw SerialError(serial_error::kNoSuchPort, address, lines.value(0), lines.value(1));
    }
    address_ = *parsed.address;
    name_ = printNetworkAddress(address_);
    lostReason_ = {};
    received_.clear();
    decoder_ = TelnetDecoder();
    setupAnswers_ = 0;
    comPortRefused_ = false;
    lineReports_ = false;
    awaitingLineEmpty_ = false;
    unconfirmed_ = 0;
    queued_.clear();
    connectSocket(address_);
    if (address_.telnet()) setUpComPort(settings);
}

void NetworkLine::connectSocket(const NetworkAddress& address) {
    dropSocket();
    if (address.tls()) {
        auto tls = std::make_unique<QSslSocket>();
        QSslConfiguration config = QSslConfiguration::defaultConfiguration();
        config.setPeerVerifyMode(QSslSocket::VerifyPeer);
        if (!options_.caFile.isEmpty()) {
            const QList<QSslCertificate> cas = QSslCertificate::fromPath(options_.caFile);
            if (cas.isEmpty())
                fail(serial_error::kOpenFailed,
                     QStringLiteral("证书文件 %1 中没有证书").arg(options_.caFile),
                     QStringLiteral("the file %1 holds no certificate").arg(options_.caFile));
            config.setCaCertificates(cas);
        }
        if (!options_.certFile.isEmpty()) {
            const QList<QSslCertificate> mine = QSslCertificate::fromPath(options_.certFile);
            QFile keyFile(options_.keyFile.isEmpty() ? options_.certFile : options_.keyFile);
            if (mine.isEmpty() || !keyFile.open(QIODevice::ReadOnly))
                fail(serial_error::kOpenFailed,
                     QStringLiteral("无法读取客户端证书或密钥（%1）").arg(keyFile.fileName()),
                     QStringLiteral("the client certificate or key cannot be read (%1)")
                         .arg(keyFile.fileName()));
            const QByteArray pem = keyFile.readAll();
            QSslKey key = readKey(pem, {});
            if (key.isNull() && options_.askPassphrase) {
                std::optional<QByteArray> pass = options_.askPassphrase(keyFile.fileName());
                if (pass) {
                    key = readKey(pem, *pass);
                    pass->fill('\0');
                }
            }
            if (key.isNull())
                fail(
                    serial_error::kOpenFailed,
                    QStringLiteral("无法读取密钥 %1（格式不对或密码错误）").arg(keyFile.fileName()),
                    QStringLiteral("the key %1 cannot be read (wrong format or passphrase)")
                        .arg(keyFile.fileName()));
            config.setLocalCertificate(mine.first());
            config.setPrivateKey(key);
        }
        tls->setSslConfiguration(config);
        socket_ = std::move(tls);
    } else {
        socket_ = std::make_unique<QTcpSocket>();
    }
    QTcpSocket* s = socket_.get();
    QStringList sslProblems;
    if (QSslSocket* tls = asTls(s)) {
        connect(tls, &QSslSocket::sslErrors, this, [&sslProblems](const QList<QSslError>& errors) {
            for (const QSslError& e : errors) sslProblems << e.errorString();
        });
        tls->connectToHostEncrypted(address.host, address.port);
    } else {
        s->connectToHost(address.host, address.port);
    }
    const bool tlsWanted = address.tls();
    const bool up = Pacer().waitUntil(
        [s, tlsWanted] {
            if (s->state() == QAbstractSocket::UnconnectedState) return true;
            if (s->state() != QAbstractSocket::ConnectedState) return false;
            return !tlsWanted || asTls(s)->isEncrypted();
        },
        options_.connectTimeoutMs);
    if (QSslSocket* tls = asTls(s)) tls->disconnect(this);
    if (!sslProblems.isEmpty())
        fail(serial_error::kOpenFailed,
             QStringLiteral("服务器证书验证失败，拒绝连接（%1）")
                 .arg(sslProblems.join(QStringLiteral("; "))),
             QStringLiteral(
                 "the server's certificate failed verification, the connection is refused "
                 "(%1)")
                 .arg(sslProblems.join(QStringLiteral("; "))));
    if (!up)
        fail(serial_error::kOpenFailed,
             QStringLiteral("%1 秒内连接不上").arg(options_.connectTimeoutMs / 1000.0),
             QStringLiteral("no connection within %1 s").arg(options_.connectTimeoutMs / 1000.0));
    if (s->state() != QAbstractSocket::ConnectedState) {
        const QString why = s->errorString();
        switch (s->error()) {
            case QAbstractSocket::HostNotFoundError:
                fail(serial_error::kNoSuchPort,
                     QStringLiteral("主机名 %1 无法解析（%2）").arg(address.host, why),
                     QStringLiteral("the host name %1 does not resolve (%2)")
                         .arg(address.host, why));
            case QAbstractSocket::ConnectionRefusedError:
                fail(serial_error::kOpenFailed, QStringLiteral("连接被拒绝（%1）").arg(why),
                     QStringLiteral("the connection was refused (%1)").arg(why));
            default:
                fail(serial_error::kOpenFailed, QStringLiteral("无法连接（%1）").arg(why),
                     QStringLiteral("cannot connect (%1)").arg(why));
        }
    }
    // Each frame is one small write: send it at once rather than wait for the previous one's
    // acknowledgement (Nagle), which the 0.1 s gap would otherwise meet at every frame.
    s->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    limitUnacknowledgedTime(s->socketDescriptor(), kAckBoundMs);
    connect(s, &QIODevice::readyRead, this, &NetworkLine::readAvailable);
    // The next chunk as soon as the system took the last, without throwing out of the signal.
    connect(s, &QIODevice::bytesWritten, this, [this] {
        if (socket_ && !pushQueued()) onError();
    });
    connect(s, &QAbstractSocket::errorOccurred, this, &NetworkLine::onError);
    connect(s, &QAbstractSocket::disconnected, this, &NetworkLine::onError);
}

void NetworkLine::setUpComPort(const LineSettings& settings) {
    socket_->write(telnetOpening() +
                   comPortLineSetup(static_cast<std::uint32_t>(settings.baudRate),
                                    static_cast<std::uint8_t>(settings.dataBits)));
    socket_->flush();
    const bool answered = Pacer().waitUntil(
        [this] {
            return setupAnswers_ >= kSetupAnswers || comPortRefused_ || !socket_ || !isOpen();
        },
        options_.connectTimeoutMs);
    if (comPortRefused_)
        fail(serial_error::kSettingsRefused, QStringLiteral("服务器不支持 RFC 2217 端口设置"),
             QStringLiteral("the server does not speak RFC 2217's COM-PORT-OPTION"));
    if (!isOpen()) reportLoss();
    if (!answered)
        fail(serial_error::kSettingsRefused,
             QStringLiteral("服务器在 %1 秒内没有确认端口设置")
                 .arg(options_.connectTimeoutMs / 1000.0),
             QStringLiteral("the server did not confirm the line settings within %1 s")
                 .arg(options_.connectTimeoutMs / 1000.0));
}

void NetworkLine::readAvailable() {
    if (!socket_) return;
    QByteArray bytes = socket_->readAll();
    if (address_.telnet()) {
        TelnetDecoded decoded = decoder_.feed(bytes);
        for (const TelnetEvent& e : decoded.events) {
            const QByteArray reply = telnetReply(e);
            if (!reply.isEmpty()) socket_->write(reply);
            if ((e.kind == TelnetEvent::Kind::Wont || e.kind == TelnetEvent::Kind::Dont) &&
                e.option == telnet::kComPortOption)
                comPortRefused_ = true;
            if (e.kind == TelnetEvent::Kind::ComPort) {
                const std::uint8_t c = e.command;
                if (c >= telnet::kSetBaudRate + telnet::kServerOffset &&
                    c <= telnet::kSetStopSize + telnet::kServerOffset)
                    ++setupAnswers_;
            }
            const int state = lineStateOf(e);
            // A server that cannot see its line (ser2net on a pseudo-terminal) reports the
            // state once with no bit set: only a report of the transmitter empty shows that
            // it tells.
            if (state >= 0 && (state & telnet::kTransmitterEmpty)) {
                lineReports_ = true;
                awaitingLineEmpty_ = false;
            }
        }
        bytes = decoded.data;
    }
    if (bytes.isEmpty()) return;
    received_.append(bytes);
    // The input is the sign's chatter: beyond the buffer's size the oldest bytes go.
    if (received_.size() > inputCapacity_) received_.remove(0, received_.size() - inputCapacity_);
    emit received();
}

void NetworkLine::onError() {
    if (!socket_ || !lostReason_.english.isEmpty()) return;
    const QString why = socket_->errorString();
    lostReason_ = {QStringLiteral("%1：连接已断开（%2）").arg(name_, why),
                   QStringLiteral("%1: the connection was lost (%2)").arg(name_, why)};
    dropSocket();
}

void NetworkLine::reportLoss() {
    if (!deviceLost()) return;
    const SystemErrorText why = lostReason_;
    lostReason_ = {};
    throw SerialError(serial_error::kDeviceLost, name_, why.chinese, why.english);
}

void NetworkLine::write(const QByteArray& bytes) {
    if (!isOpen()) {
        reportLoss();
        throw SerialError(serial_error::kDeviceNotOpen, name_);
    }
    queued_ += address_.telnet() ? telnetEscape(bytes) : bytes;
    unconfirmed_ += bytes.size();
    if (lineReports_) awaitingLineEmpty_ = true;
    handOff();
}

void NetworkLine::handOff() {
    if (!isOpen()) return;
    const qint64 before = bytesNotHandedOff();
    if (before == 0) return;
    if (!pushQueued())
        fail(serial_error::kWriteFailed, socket_->errorString(), socket_->errorString());
    const qint64 taken = before - bytesNotHandedOff();
    if (taken > 0 && handOffWatch_) handOffWatch_(std::chrono::steady_clock::now(), taken);
}

bool NetworkLine::pushQueued() {
    // What Qt's socket holds cannot be called back, so it is given a chunk only once the system
    // took the last one; the rest waits in queued_, where dropOutput() can still drop it.
    if (socketQueue() == 0 && !queued_.isEmpty()) {
        const QByteArray chunk = queued_.left(kHandOffChunk);
        if (socket_->write(chunk) != chunk.size()) return false;
        queued_.remove(0, chunk.size());
    }
    socket_->flush();
    return true;
}

qint64 NetworkLine::socketQueue() const {
    qint64 n = socket_->bytesToWrite();
    if (QSslSocket* tls = asTls(socket_.get())) n += tls->encryptedBytesToWrite();
    return n;
}

qint64 NetworkLine::bytesNotHandedOff() const {
    if (!isOpen()) return 0;
    return queued_.size() + socketQueue();
}

// The gap counts from the acknowledgement even when the peer delays it (Linux acknowledges at
// once in its quick-ack mode and otherwise up to 40 ms late; TCP_QUICKACK is the receiver's to
// set, not ours). Counting from the write instead would let a fast path bring two frames closer
// than 0.1 s at the converter; a late acknowledgement only stretches one gap. Measured on
// localhost over 200 frames at 0.1 s: raw 0.06 / 0.35 / 1.6 ms (min / median / max), RFC 2217
// and TLS, whose servers talk back, up to 44 ms once or twice: the download's wall grows by
// 0.5 %.
qint64 NetworkLine::bytesNotSent() const {
    // A lost connection keeps what it had not confirmed: it never counts as sent.
    if (!isOpen()) return unconfirmed_;
    const qint64 unacked = unacknowledgedBytes(socket_->socketDescriptor());
    const qint64 n =
        bytesNotHandedOff() + (unacked > 0 ? unacked : 0) + (awaitingLineEmpty_ ? 1 : 0);
    if (n == 0) unconfirmed_ = 0;
    return n;
}

void NetworkLine::dropOutput() {
    // Only what the system has not taken: a chunk Qt's socket already holds (the system's send
    // buffer was full) goes out with the next room, and still counts as not handed off.
    unconfirmed_ -= std::min<qint64>(unconfirmed_, queued_.size());
    queued_.clear();
}

QByteArray NetworkLine::takeReceived() {
    QByteArray out;
    out.swap(received_);
    return out;
}

void NetworkLine::close() {
    qint64 dropped = 0;
    if (isOpen()) {
        handOff();
        dropped = bytesNotSent();
        if (dropped == 0) {
            // Our own close is no loss: its signals are not ours to hear any more.
            socket_->disconnect(this);
            socket_->disconnectFromHost();
            socket_->flush();
        } else {
            // What is reported dropped must not arrive later: a plain close would leave the
            // system sending the unacknowledged bytes on (to a far line that moves again a
            // moment after), so the connection is reset and its send queue thrown away.
            discardUnsentOnClose(socket_->socketDescriptor());
        }
    }
    dropSocket();
    unconfirmed_ = 0;
    if (dropped > 0) throw SerialError(serial_error::kLineStalled, name_);
    reportLoss();
}

}  // namespace tavlo
