#include "protocol/serial_line.h"

#include "protocol/open_failure.h"
#include "protocol/serial_error.h"

#include <QStringList>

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

QString lineSettingsText(const SignGeometry& geometry) {
    return QStringLiteral("%1,%2,%3,%4")
        .arg(geometry.baudRate)
        .arg(QLatin1Char(geometry.parity))
        .arg(geometry.dataBits)
        .arg(geometry.stopBits);
}

SerialLine::SerialLine(QObject* parent) : QObject(parent) {
    connect(&port_, &QSerialPort::readyRead, this, &SerialLine::received);
    connect(&port_, &QSerialPort::errorOccurred, this, &SerialLine::onErrorOccurred);
    // However the port closes, our hold on the device ends with it.
    connect(&port_, &QIODevice::aboutToClose, this, [this] { claim_.release(); });
}

SerialLine::~SerialLine() {
    if (port_.isOpen()) port_.close();
}

void SerialLine::open(const QString& devicePath, const LineSettings& settings,
                      const QString& name) {
    if (port_.isOpen()) throw SerialError(serial_error::kPortInUse, name_);
    path_ = devicePath;
    name_ = name.isEmpty() ? devicePath : name;
    lost_ = false;
    lostReason_ = {};
    // Asked before the open: opening sets the line and takes the device exclusively, which
    // would hide another program's hold and change its settings.
    const PortHold hold = claim_.claim(devicePath);
    if (hold.by != PortHolder::None) {
        throw SerialError(serial_error::kPortInUse, name_, hold.chinese, hold.english);
    }
    port_.setPortName(devicePath);
    if (!port_.open(QIODevice::ReadWrite)) {
        claim_.release();
        throwOpenFailure(devicePath);
    }
    const bool applied = port_.setBaudRate(settings.baudRate) &&
                         port_.setDataBits(settings.dataBits) && port_.setParity(settings.parity) &&
                         port_.setStopBits(settings.stopBits) &&
                         port_.setFlowControl(QSerialPort::NoFlowControl);
    if (!applied) {
        const QString why = port_.errorString();
        port_.close();
        throw SerialError(serial_error::kSettingsRefused, why);
    }
    settings_ = settings;
    // Bytes from before this open are not ours to read.
    port_.clear(QSerialPort::AllDirections);
}

void SerialLine::throwOpenFailure(const QString& path) {
    const QSerialPort::SerialPortError error = port_.error();
    const QString why = port_.errorString();
    port_.clearError();
    const SerialError failure = openFailure(error, path, why);
    // The access check needs the path; the message names the port as the user knows it.
    throw SerialError(failure.number(), QString(failure.detail()).replace(path, name_),
                      failure.reasonChinese(), failure.reasonEnglish());
}

void SerialLine::close() {
    qint64 dropped = 0;
    if (port_.isOpen()) {
        // The commands wait (without blocking) until each frame has left; what is still queued
        // now would only keep close() waiting on a line that does not take it.
        handOff();
        dropped = bytesNotSent();
        if (dropped > 0) port_.clear(QSerialPort::Output);
        port_.close();
    }
    if (dropped > 0) throw SerialError(serial_error::kLineStalled, name_);
    reportLoss();
}

void SerialLine::reportLoss() {
    if (!deviceLost()) return;
    const SystemErrorText why = lostReason_;
    lost_ = false;
    lostReason_ = {};
    throw SerialError(serial_error::kDeviceLost, name_, why.chinese, why.english);
}

void SerialLine::write(const QByteArray& bytes) {
    if (!port_.isOpen()) {
        reportLoss();
        throw SerialError(serial_error::kDeviceNotOpen, name_);
    }
    if (port_.write(bytes) != bytes.size()) {
        const int code = lastSystemError();
        if (meansDeviceGone(code)) throw SerialError(serial_error::kDeviceLost, name_);
        const SystemErrorText why = systemErrorTextOf(port_.errorString(), code);
        throw SerialError(serial_error::kWriteFailed, why.english, why.chinese, why.english);
    }
    // write() only queues; the bytes would go out on a later turn of the event loop, after
    // whatever repaint is pending.
    handOff();
}

void SerialLine::handOff() {
    if (!port_.isOpen() || port_.bytesToWrite() == 0) return;
    // Flushing into a line that takes nothing is a write error in Qt: ask first.
    if (!lineTakesData(port_.handle())) return;
    const qint64 queued = port_.bytesToWrite();
    port_.flush();
    const qint64 taken = queued - port_.bytesToWrite();
    if (taken > 0 && handOffWatch_) handOffWatch_(std::chrono::steady_clock::now(), taken);
}

qint64 SerialLine::bytesNotHandedOff() const {
    return port_.isOpen() ? port_.bytesToWrite() : 0;
}

qint64 SerialLine::bytesNotSent() const {
    if (!port_.isOpen()) return 0;
    return port_.bytesToWrite() + driverQueue_(port_.handle());
}

void SerialLine::dropOutput() {
    if (port_.isOpen()) port_.clear(QSerialPort::Output);
}

qint64 SerialLine::bytesReceived() const {
    return port_.isOpen() ? port_.bytesAvailable() : 0;
}

QByteArray SerialLine::takeReceived() {
    return port_.isOpen() ? port_.readAll() : QByteArray();
}

void SerialLine::dropInput() {
    if (port_.isOpen()) port_.clear(QSerialPort::Input);
}

void SerialLine::setInputCapacity(qint64 bytes) {
    port_.setReadBufferSize(bytes);
}

void SerialLine::onErrorOccurred(QSerialPort::SerialPortError error) {
    if (error == QSerialPort::NoError || error == QSerialPort::TimeoutError) return;
    if (!port_.isOpen()) return;  // open failures are reported by open()
    // A vanished device makes Qt repeat the error in a tight loop until the port is closed.
    // Qt keeps the system's text of the failed read or write, in the locale's language; the
    // number it left gives each line of the message its own.
    const int code = lastSystemError();
    lost_ = true;
    // A device that is gone is said to be disconnected, without the system's words for it.
    lostReason_ =
        meansDeviceGone(code) ? SystemErrorText{} : systemErrorTextOf(port_.errorString(), code);
    port_.clearError();
    port_.close();
}

}  // namespace tavlo
