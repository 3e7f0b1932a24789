#pragma once

#include "wait_until.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <vector>

namespace tavlo::test {

// A free TCP port on localhost, as the system hands one out (closed again at once).
inline quint16 freeLocalPort() {
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0)) return 0;
    return probe.serverPort();
}

// A real ser2net bridging TCP accepters to a serial device (the virtual sign's pseudo-terminal),
// configured by a YAML file written here and stopped with the object.
class Ser2netBridge {
  public:
    struct Accepter {
        QString kind;  // "tcp" (raw), "telnet(rfc2217),tcp", or with a tls(...) layer
        quint16 port = 0;
        // Where a TLS accepter that asks for client certificates finds the ones it allows.
        QString authdir = {};
    };

    static QString program() { return QStandardPaths::findExecutable(QStringLiteral("ser2net")); }

    // Starts ser2net; false with error() saying why.
    bool start(const QString& device, const std::vector<Accepter>& accepters) {
        if (program().isEmpty()) return fail(QStringLiteral("ser2net is not installed"));
        QString yaml;
        int n = 0;
        for (const Accepter& a : accepters) {
            yaml += QStringLiteral(
                        "connection: &c%1\n  accepter: %2,localhost,%3\n"
                        "  connector: serialdev,%4,38400n81,local\n")
                        .arg(n++)
                        .arg(a.kind)
                        .arg(a.port)
                        .arg(device);
            if (!a.authdir.isEmpty())
                yaml += QStringLiteral("  options:\n    authdir: %1\n").arg(a.authdir);
        }
        const QString config = dir_.filePath(QStringLiteral("ser2net.yaml"));
        QFile f(config);
        if (!f.open(QIODevice::WriteOnly) || f.write(yaml.toUtf8()) != yaml.toUtf8().size())
            return fail(QStringLiteral("cannot write ") + config);
        f.close();
        process_.setProcessChannelMode(QProcess::MergedChannels);
        process_.start(program(),
                       {QStringLiteral("-n"), QStringLiteral("-d"), QStringLiteral("-c"), config});
        if (!process_.waitForStarted(5000)) return fail(process_.errorString());
        // Listening on every port before the test connects.
        for (const Accepter& a : accepters) {
            const bool up = waitUntil([&a] {
                QTcpSocket probe;
                probe.connectToHost(QHostAddress::LocalHost, a.port);
                return probe.waitForConnected(200);
            });
            if (!up)
                return fail(QStringLiteral("ser2net does not listen on %1: %2")
                                .arg(a.port)
                                .arg(QString::fromUtf8(process_.readAll())));
        }
        return true;
    }
    ~Ser2netBridge() {
        if (process_.state() != QProcess::NotRunning) {
            process_.terminate();
            if (!process_.waitForFinished(3000)) process_.kill();
            process_.waitForFinished(3000);
        }
    }
    const QString& error() const { return error_; }
    QString folder() const { return dir_.path(); }

  private:
    bool fail(const QString& why) {
        error_ = why;
        return false;
    }
    QTemporaryDir dir_;
    QProcess process_;
    QString error_;
};

}  // namespace tavlo::test
