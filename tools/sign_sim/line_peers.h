#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <QString>

#include <memory>

namespace tavlo {

// Whether anyone but the sign still has its line open, looked at whenever a handle on the device
// closes, however its program ended. The sign holds its own end open for its whole life, so a
// host's last close is no hang-up it could see on the line itself.
class LinePeers : public QObject {
    Q_OBJECT
  public:
    // `ownHandle` is the sign's own handle on `device`, which does not count.
    LinePeers(const QString& device, int ownHandle, QObject* parent = nullptr);
    ~LinePeers() override;

    bool isValid() const { return watch_ >= 0; }
    // Why the closes cannot be watched, when not isValid().
    const QString& error() const { return error_; }

    // Handles on the device in the processes this one may look into (all of them for root),
    // the sign's own one left out.
    int othersOpen() const;

  signals:
    // A handle on the line has closed (one or more since the last time).
    void handleClosed();

  private:
    void readEvents();

    QString device_;
    int ownHandle_;
    int watch_ = -1;
    QString error_;
    std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace tavlo
