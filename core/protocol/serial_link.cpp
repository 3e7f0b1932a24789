#include "protocol/serial_link.h"

#include "port/port_map.h"
#include "protocol/serial_error.h"

namespace tavlo {

SerialLink::SerialLink(const PortMap& portMap, QObject* parent)
    : QObject(parent), portMap_(&portMap) {
    connect(&line_, &SerialLine::received, this, &SerialLink::onReceived);
}

SerialLink::SerialLink(QString devicePath, QObject* parent)
    : QObject(parent), fixedDevice_(std::move(devicePath)) {
    connect(&line_, &SerialLine::received, this, &SerialLink::onReceived);
}

SerialLink::~SerialLink() = default;

void SerialLink::applyStartValues() {
    setCommPort(1);
    setSettings(lineSettingsText(kSignGeometry));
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
    return portMap_ ? portMap_->devicePath(commPort_) : fixedDevice_;
}

QString SerialLink::portLabel() const {
    return portMap_ ? portMap_->portLabel(commPort_) : fixedDevice_;
}

void SerialLink::setInBufferSize(int size) {
    inBufferSize_ = size;
    line_.setInputCapacity(size);
}

void SerialLink::setRThreshold(int t) {
    rThreshold_ = t;
    // Bytes that arrived while events were off are announced once they are back on.
    if (t > 0 && line_.bytesReceived() > 0) {
        QMetaObject::invokeMethod(this, &SerialLink::onReceived, Qt::QueuedConnection);
    }
}

int SerialLink::InBufferCount() const {
    return static_cast<int>(line_.bytesReceived());
}

void SerialLink::setInBufferCount(int count) {
    if (count == 0) line_.dropInput();
}

int SerialLink::OutBufferCount() const {
    return static_cast<int>(line_.bytesNotHandedOff());
}

void SerialLink::setOutBufferCount(int count) {
    if (count == 0) line_.dropOutput();
}

bool SerialLink::PortOpen() const {
    return line_.isOpen();
}

void SerialLink::setPortOpen(bool open) {
    if (!open) {
        line_.close();
        return;
    }
    if (line_.isOpen()) throw SerialError(serial_error::kPortInUse, portLabel());
    const QString path = devicePath();
    if (path.isEmpty()) {
        throw SerialError(serial_error::kNoSuchPort, QStringLiteral("COM%1").arg(commPort_));
    }
    LineSettings line;
    if (!parseLineSettings(settings_, &line))
        throw SerialError(serial_error::kSettingsRefused, settings_);
    line_.open(path, line, portLabel());
}

void SerialLink::Output(const QByteArray& bytes) {
    if (!line_.isOpen() && !line_.deviceLost()) {
        throw SerialError(serial_error::kDeviceNotOpen, portLabel());
    }
    line_.write(bytes);
}

QByteArray SerialLink::Input() {
    return line_.takeReceived();
}

void SerialLink::onReceived() {
    if (rThreshold_ <= 0 || line_.bytesReceived() <= 0) return;
    commEvent_ = kEventReceive;
    emit OnComm();
}

}  // namespace tavlo
