#include "serial_link.h"

#include "line_output.h"
#include "open_failure.h"
#include "port_map.h"
#include "serial_error.h"

namespace tavlo {

bool parseLineSettings(const QString& text, LineSettings* out) {
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 4) return false;
    bool ok = false;
    LineSettings s;
    s.baudRate = parts[0].trimmed().toInt(&ok);
    if (!ok || s.baudRate <= 0) return false;
    const QString parity = parts[1].trimmed().toUpper();
    if (parity == QLatin1String("N"))
        s.parity = QSerialPort::NoParity;
    else if (parity == QLatin1String("E"))
        s.parity = QSerialPort::EvenParity;
    else if (parity == QLatin1String("O"))
        s.parity = QSerialPort::OddParity;
    else if (parity == QLatin1String("M"))
        s.parity = QSerialPort::MarkParity;
    else if (parity == QLatin1String("S"))
        s.parity = QSerialPort::SpaceParity;
    else
        return false;
    const int bits = parts[2].trimmed().toInt(&ok);
    if (!ok || bits < 5 || bits > 8) return false;
    s.dataBits = static_cast<QSerialPort::DataBits>(bits);
    const QString stop = parts[3].trimmed();
    if (stop == QLatin1String("1"))
        s.stopBits = QSerialPort::OneStop;
    else if (stop == QLatin1String("1.5"))
        s.stopBits = QSerialPort::OneAndHalfStop;
    else if (stop == QLatin1String("2"))
        s.stopBits = QSerialPort::TwoStop;
    else
        return false;
    *out = s;
    return true;
}

SerialLink::SerialLink(const PortMap& portMap, QObject* parent)
    : QObject(parent), portMap_(portMap) {
    connect(&port_, &QSerialPort::readyRead, this, &SerialLink::onReadyRead);
    connect(&port_, &QSerialPort::errorOccurred, this, &SerialLink::onErrorOccurred);
    // However the port closes, our hold on the device ends with it.
    connect(&port_, &QIODevice::aboutToClose, this, [this] { claim_.release(); });
}

SerialLink::~SerialLink() {
    if (port_.isOpen()) port_.close();
}

void SerialLink::applyStartValues() {
    setCommPort(1);
    setSettings(QStringLiteral("38400,N,8,1"));
    setInputMode(1);
    setInputLen(0);
    setInBufferSize(1024);
    setOutBufferSize(512);
    setSThreshold(0);
    setRThreshold(1);
    setInBufferCount(0);
    setOutBufferCount(0);
}

QString SerialLink::devicePath() const {
    return portMap_.devicePath(commPort_);
}

void SerialLink::setInBufferSize(int size) {
    inBufferSize_ = size;
    port_.setReadBufferSize(size);
}

void SerialLink::setRThreshold(int t) {
    rThreshold_ = t;
    // Bytes that arrived while events were off are announced once they are back on.
    if (t > 0 && port_.isOpen() && port_.bytesAvailable() > 0) {
        QMetaObject::invokeMethod(this, &SerialLink::onReadyRead, Qt::QueuedConnection);
    }
}

int SerialLink::InBufferCount() const {
    return port_.isOpen() ? static_cast<int>(port_.bytesAvailable()) : 0;
}

void SerialLink::setInBufferCount(int count) {
    if (count == 0 && port_.isOpen()) port_.clear(QSerialPort::Input);
}

int SerialLink::OutBufferCount() const {
    return port_.isOpen() ? static_cast<int>(port_.bytesToWrite()) : 0;
}

void SerialLink::setOutBufferCount(int count) {
    if (count == 0 && port_.isOpen()) port_.clear(QSerialPort::Output);
}

bool SerialLink::PortOpen() const {
    return port_.isOpen();
}

void SerialLink::setPortOpen(bool open) {
    if (open) {
        if (port_.isOpen()) throw SerialError(serial_error::kPortInUse, devicePath());
        const QString path = devicePath();
        if (path.isEmpty()) {
            throw SerialError(serial_error::kNoSuchPort, QStringLiteral("COM%1").arg(commPort_));
        }
        LineSettings line;
        if (!parseLineSettings(settings_, &line))
            throw SerialError(serial_error::kSettingsRefused, settings_);
        lostReason_.clear();
        // Asked before the open: opening sets the line and takes the device exclusively, which
        // would hide another program's hold and change its settings.
        const PortHold hold = claim_.claim(path);
        if (hold.by != PortHolder::None) {
            throw SerialError(serial_error::kPortInUse, path, hold.chinese, hold.english);
        }
        port_.setPortName(path);
        if (!port_.open(QIODevice::ReadWrite)) {
            claim_.release();
            throwOpenFailure(path);
        }
        const bool applied = port_.setBaudRate(line.baudRate) && port_.setDataBits(line.dataBits) &&
                             port_.setParity(line.parity) && port_.setStopBits(line.stopBits) &&
                             port_.setFlowControl(QSerialPort::NoFlowControl);
        if (!applied) {
            const QString why = port_.errorString();
            port_.close();
            throw SerialError(serial_error::kSettingsRefused, why);
        }
        // Bytes from before this open are not ours to read.
        port_.clear(QSerialPort::AllDirections);
        return;
    }
    qint64 dropped = 0;
    if (port_.isOpen()) {
        // The commands wait (without blocking) until each frame has left; what is still queued
        // now would only keep close() waiting on a line that does not take it.
        handOff();
        dropped = bytesNotSent();
        if (dropped > 0) port_.clear(QSerialPort::Output);
        port_.close();
    }
    if (dropped > 0) {
        throw SerialError(serial_error::kLineStalled, devicePath());
    }
    if (!lostReason_.isEmpty()) {
        const QString why = lostReason_;
        lostReason_.clear();
        throw SerialError(serial_error::kDeviceLost, why);
    }
}

void SerialLink::throwOpenFailure(const QString& path) {
    const QSerialPort::SerialPortError error = port_.error();
    const QString why = port_.errorString();
    port_.clearError();
    throw openFailure(error, path, why);
}

void SerialLink::Output(const QByteArray& bytes) {
    if (!port_.isOpen()) {
        if (!lostReason_.isEmpty()) {
            const QString why = lostReason_;
            lostReason_.clear();
            throw SerialError(serial_error::kDeviceLost, why);
        }
        throw SerialError(serial_error::kDeviceNotOpen, devicePath());
    }
    if (port_.write(bytes) != bytes.size()) {
        throw SerialError(serial_error::kWriteFailed, port_.errorString());
    }
    // write() only queues; the bytes would go out on a later turn of the event loop, after
    // whatever repaint is pending.
    handOff();
}

void SerialLink::handOff() {
    if (!port_.isOpen() || port_.bytesToWrite() == 0) return;
    // Flushing into a line that takes nothing is a write error in Qt: ask first.
    if (lineTakesData(port_.handle())) port_.flush();
}

qint64 SerialLink::bytesNotHandedOff() const {
    return port_.isOpen() ? port_.bytesToWrite() : 0;
}

qint64 SerialLink::bytesNotSent() const {
    if (!port_.isOpen()) return 0;
    return port_.bytesToWrite() + driverQueuedBytes(port_.handle());
}

QByteArray SerialLink::Input() {
    return port_.isOpen() ? port_.readAll() : QByteArray();
}

void SerialLink::onReadyRead() {
    if (rThreshold_ <= 0 || !port_.isOpen() || port_.bytesAvailable() <= 0) return;
    commEvent_ = kEventReceive;
    emit OnComm();
}

void SerialLink::onErrorOccurred(QSerialPort::SerialPortError error) {
    if (error == QSerialPort::NoError || error == QSerialPort::TimeoutError) return;
    if (!port_.isOpen()) return;  // open failures are reported by setPortOpen
    // A vanished device makes Qt repeat the error in a tight loop until the port is closed.
    lostReason_ = port_.errorString();
    if (lostReason_.isEmpty()) lostReason_ = QStringLiteral("I/O error");
    port_.clearError();
    port_.close();
}

}  // namespace tavlo
