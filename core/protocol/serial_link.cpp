/*
 * Sends the serial control's operations to one of two lines: network_ while it exists, otherwise
 * line_. The choice is made in setPortOpen(true) and outlasts a close, so queries after closing
 * still ask the line last chosen. Settings, port number and buffer size are kept here and read at
 * the next open. Arrivals on both lines end in onReceived, which turns them into OnComm while the
 * receive threshold is above zero.
 */
#include "protocol/serial_link.h"

#include "port/network_address.h"
#include "port/port_map.h"
#include "protocol/serial_error.h"
#include "protocol/transmission.h"

#include <algorithm>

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
    // Emptied after the threshold went to 1: if bytes were waiting, setRThreshold has queued an
    // onReceived, which then finds nothing and stays silent.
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
    // The device line is told even while a network line is in use, because a later device open
    // does not set the capacity again.
    line_.setInputCapacity(size);
    if (network_) network_->setInputCapacity(size);
}

void SerialLink::setNetworkOptions(NetworkOptions options) {
    networkOptions_ = std::move(options);
    if (network_) network_->setOptions(networkOptions_);
}

// Still answers after a close, since network_ stays until the next open replaces or resets it.
std::optional<NetworkReach> SerialLink::networkReach() const {
    if (!network_) return std::nullopt;
    return network_->reach();
}

int SerialLink::frameSendBoundMs(qsizetype bytes, int baudRate) const {
    const int lineBound = tavlo::frameSendBoundMs(bytes, baudRate);
    return network_ ? std::max(NetworkLine::kAckBoundMs, lineBound) : lineBound;
}

void SerialLink::handOff() {
    if (network_) return network_->handOff();
    line_.handOff();
}

qint64 SerialLink::bytesNotHandedOff() const {
    return network_ ? network_->bytesNotHandedOff() : line_.bytesNotHandedOff();
}

qint64 SerialLink::bytesNotSent() const {
    return network_ ? network_->bytesNotSent() : line_.bytesNotSent();
}

void SerialLink::setRThreshold(int t) {
    rThreshold_ = t;
    // Bytes that arrived while events were off are announced once they are back on.
    if (t > 0 && (network_ ? network_->bytesReceived() : line_.bytesReceived()) > 0) {
        // Queued, so OnComm never fires inside the setter. onReceived checks threshold and count
        // again when it runs, so bytes read in the meantime raise no event.
        QMetaObject::invokeMethod(this, &SerialLink::onReceived, Qt::QueuedConnection);
    }
}

int SerialLink::InBufferCount() const {
    return static_cast<int>(network_ ? network_->bytesReceived() : line_.bytesReceived());
}

void SerialLink::setInBufferCount(int count) {
    // Only zero acts; other counts are ignored. Both lines are emptied, not just the one in use.
    if (count != 0) return;
    if (network_) network_->dropInput();
    line_.dropInput();
}

// Bytes the driver already holds are not counted here; bytesNotSent includes them.
int SerialLink::OutBufferCount() const {
    return static_cast<int>(bytesNotHandedOff());
}

void SerialLink::setOutBufferCount(int count) {
    if (count != 0) return;
    if (network_) network_->dropOutput();
    line_.dropOutput();
}

bool SerialLink::PortOpen() const {
    return network_ ? network_->isOpen() : line_.isOpen();
}

NetworkOptions SerialLink::withRegisteredFiles(NetworkOptions options) const {
    // A COM number registered for a TLS sign brings the files its registration names, which stand
    // before the ones given here, as a signs list's own files do.
    if (!portMap_) return options;
    return withTlsFiles(std::move(options), portMap_->tlsFiles(commPort_));
}

// The checks for an open port, an empty path and bad settings all throw before network_ is
// touched, so a refusal there leaves the last line and its state in place.
void SerialLink::setPortOpen(bool open) {
    if (!open) {
        if (network_) return network_->close();
        line_.close();
        return;
    }
    if (PortOpen()) throw SerialError(serial_error::kPortInUse, portLabel());
    const QString path = devicePath();
    if (path.isEmpty()) {
        throw SerialError(serial_error::kNoSuchPort, QStringLiteral("COM%1").arg(commPort_));
    }
    LineSettings line;
    if (!parseLineSettings(settings_, &line))
        throw SerialError(serial_error::kSettingsRefused, settings_);
    openBaudRate_ = line.baudRate;
    if (!looksLikeNetworkAddress(path)) {
        // Reset first, so that even if the open throws, later calls ask the device line and not
        // the old connection.
        network_.reset();
        line_.open(path, line, portLabel());
        return;
    }
    // A fresh connection each time: nothing of the last one (its reach, a loss reported)
    // carries over.
    network_ = std::make_unique<NetworkLine>();
    network_->setOptions(withRegisteredFiles(networkOptions_));
    network_->setInputCapacity(inBufferSize_);
    // The constructors connect only line_, so each new network line needs its own connection, made
    // before the open so that early bytes are announced too.
    connect(network_.get(), &NetworkLine::received, this, &SerialLink::onReceived);
    network_->open(path, line);
}

void SerialLink::Output(const QByteArray& bytes) {
    // A lost device passes this check so that the line's own write can report the loss, instead of
    // a plain "not open" hiding it.
    const bool open = network_ ? network_->isOpen() || network_->deviceLost()
                               : line_.isOpen() || line_.deviceLost();
    if (!open) throw SerialError(serial_error::kDeviceNotOpen, portLabel());
    if (network_) return network_->write(bytes);
    line_.write(bytes);
}

QByteArray SerialLink::Input() {
    return network_ ? network_->takeReceived() : line_.takeReceived();
}

void SerialLink::onReceived() {
    // The threshold works as a switch, not a count: with 5 set, a single waiting byte still raises
    // the event.
    if (rThreshold_ <= 0 || InBufferCount() <= 0) return;
    commEvent_ = kEventReceive;
    emit OnComm();
}

QString networkReachText(NetworkReach reach) {
    return reach == NetworkReach::Line
               ? QStringLiteral("已送上远端串口线\r\nreached the line")
               : QStringLiteral("已送达转换器，远端串口线未确认\r\nreached the converter");
}

}  // namespace tavlo
