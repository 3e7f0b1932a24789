#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>

namespace tavlo::test {

// Another program holding a port in one of the ways serial programs do (support/port_holder.cpp):
// "qt", "exclusive", "flock" or "lockfile". The test's program must depend on tavlo-port-holder.
class PortHolderProcess {
  public:
    PortHolderProcess(const QString& device, const QString& mode) {
        process_.start(QStringLiteral(TAVLO_PORT_HOLDER), {device, mode});
        if (process_.waitForReadyRead(5000)) firstLine_ = process_.readLine().trimmed();
    }
    ~PortHolderProcess() { release(); }
    PortHolderProcess(const PortHolderProcess&) = delete;
    PortHolderProcess& operator=(const PortHolderProcess&) = delete;

    bool holding() const { return firstLine_ == "holding"; }
    const QByteArray& firstLine() const { return firstLine_; }
    // Its TIOCEXCL flag and line settings as it sees them.
    QByteArray state() {
        process_.write("state\n");
        return process_.waitForReadyRead(5000) ? process_.readLine().trimmed() : QByteArray();
    }
    void release() {
        if (process_.state() == QProcess::NotRunning) return;
        process_.closeWriteChannel();
        process_.waitForFinished(5000);
    }

  private:
    QProcess process_;
    QByteArray firstLine_;
};

}  // namespace tavlo::test
