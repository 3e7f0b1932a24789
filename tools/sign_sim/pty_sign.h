#pragma once

#include "line_peers.h"
#include "tools/sign_sim/model/frame_parser.h"
#include "tools/sign_sim/model/reject_log.h"
#include "tools/sign_sim/model/sign_model.h"

#include <QElapsedTimer>
#include <QJsonObject>
#include <QObject>
#include <QSocketNotifier>
#include <QTimer>

#include <memory>

namespace tavlo {

// A sign on the far end of a pseudo-terminal: the host opens path() as its serial port; every
// byte it writes is parsed into frames and applied to the model. Runs in the caller's event loop.
// A partial frame is given up as truncated once the line has been quiet for kLineIdleGap. When
// the last host handle on the line closes, however its program ended, the sign takes off the
// exclusive mark (TIOCEXCL) a host set, as a real adapter's last close does: the sign's own
// handle keeps the terminal alive, and the mark with it.
class PtySign : public QObject {
    Q_OBJECT
  public:
    explicit PtySign(QObject* parent = nullptr);
    ~PtySign() override;

    // False when no pseudo-terminal could be made; error() says why.
    bool isValid() const { return master_ >= 0; }
    const QString& error() const { return error_; }
    // Whether the sign sees its hosts come and go (and so can take off their exclusive mark).
    bool watchesHosts() const { return peers_ && peers_->isValid(); }
    QString hostWatchError() const { return peers_ ? peers_->error() : error_; }
    // The device the host opens, e.g. /dev/pts/4.
    const QString& path() const { return path_; }

    SignModel& model() { return model_; }
    const SignModel& model() const { return model_; }
    // Frames decoded, in the order they arrived.
    const std::vector<DecodedFrame>& frames() const { return frames_; }
    // Frames rejected: counts per kind and the latest ones.
    const RejectLog& rejects() const { return rejects_; }
    qint64 bytesReceived() const { return bytesReceived_; }

    // The sign talks back: bytes for the host to read.
    void sendToHost(const QByteArray& bytes);
    // Sent after every good frame, if not empty.
    void setAnswer(const QByteArray& bytes) { answer_ = bytes; }

    // The device vanishes, as an unplugged adapter does: both ends are closed.
    void vanish();
    // The line stops taking data, as a wedged adapter does (output flow stopped on the host's
    // side of the terminal: its writes are not taken), or takes it again.
    void holdLine(bool held);

  signals:
    void frameApplied(const QJsonObject& log);
    void frameRejected(const ParseEvent& reject);

  private:
    void readAvailable();
    void handle(const std::vector<ParseEvent>& events);
    void checkLineIdle();
    void dropStaleExclusiveMark();

    int master_ = -1;
    int slave_ = -1;
    QString path_;
    QString error_;
    std::unique_ptr<QSocketNotifier> notifier_;
    std::unique_ptr<LinePeers> peers_;
    FrameParser parser_;
    SignModel model_;
    std::vector<DecodedFrame> frames_;
    RejectLog rejects_;
    QElapsedTimer sinceLastByte_;
    QTimer idleCheck_;
    QByteArray answer_;
    qint64 bytesReceived_ = 0;
};

}  // namespace tavlo
