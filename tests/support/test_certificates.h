#pragma once

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace tavlo::test {

// A throwaway certificate authority with a server certificate for localhost and a client
// certificate, made by the openssl program into a folder removed with the object; a second,
// unrelated authority to be wrongly trusted; the client key also stored under a passphrase;
// and ser2net's folder of allowed client certificates for the client's name.
class TestCertificates {
  public:
    static constexpr const char* kClientName = "tavlo-test";
    static constexpr const char* kPassphrase = "shop counter 7";

    static QString program() { return QStandardPaths::findExecutable(QStringLiteral("openssl")); }

    // False with error() saying why.
    bool make() {
        if (program().isEmpty()) return fail(QStringLiteral("openssl is not installed"));
        if (!dir_.isValid()) return fail(QStringLiteral("no temporary folder"));
        const QString ext = path(QStringLiteral("server.ext"));
        QFile f(ext);
        if (!f.open(QIODevice::WriteOnly) ||
            f.write("subjectAltName=DNS:localhost,IP:127.0.0.1\n") < 0)
            return fail(QStringLiteral("cannot write ") + ext);
        f.close();
        const QString allowed = allowedFolder();
        if (!QDir().mkpath(allowed)) return fail(QStringLiteral("cannot make ") + allowed);
        const QList<QStringList> steps = {
            authority(QStringLiteral("ca")),
            authority(QStringLiteral("other_ca")),
            request(QStringLiteral("server"), QStringLiteral("localhost")),
            {"x509", "-req", "-in", path("server.csr"), "-CA", path("ca.crt"), "-CAkey",
             path("ca.key"), "-CAcreateserial", "-days", "2", "-extfile", ext, "-out",
             path("server.crt")},
            request(QStringLiteral("client"), QString::fromLatin1(kClientName)),
            {"x509", "-req", "-in", path("client.csr"), "-CA", path("ca.crt"), "-CAkey",
             path("ca.key"), "-CAcreateserial", "-days", "2", "-out", path("client.crt")},
            {"pkey", "-in", path("client.key"), "-aes256", "-passout",
             QStringLiteral("pass:") + QString::fromLatin1(kPassphrase), "-out",
             path("client_locked.key")},
        };
        for (const QStringList& step : steps)
            if (!run(step)) return false;
        // ser2net checks a client's certificate against the authorities in this folder.
        if (!QFile::copy(path("ca.crt"), allowed + QStringLiteral("/ca.crt")))
            return fail(QStringLiteral("cannot copy the authority into ") + allowed);
        return run({QStringLiteral("rehash"), allowed});
    }

    QString path(const QString& name) const { return dir_.filePath(name); }
    QString path(const char* name) const { return path(QString::fromLatin1(name)); }
    // ser2net's authdir: one folder per client name, each with its allowed_certs.
    QString authdir() const { return path("auth"); }
    const QString& error() const { return error_; }

  private:
    QString allowedFolder() const {
        return authdir() + QStringLiteral("/") + QString::fromLatin1(kClientName) +
               QStringLiteral("/allowed_certs");
    }
    QStringList authority(const QString& name) const {
        return {"req",
                "-x509",
                "-newkey",
                "rsa:2048",
                "-nodes",
                "-days",
                "2",
                "-subj",
                "/CN=Tavlo test " + name,
                "-keyout",
                path(name + ".key"),
                "-out",
                path(name + ".crt")};
    }
    QStringList request(const QString& name, const QString& commonName) const {
        return {"req",   "-newkey",           "rsa:2048", "-nodes",
                "-subj", "/CN=" + commonName, "-keyout",  path(name + ".key"),
                "-out",  path(name + ".csr")};
    }
    bool run(const QStringList& arguments) {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(program(), arguments);
        if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit ||
            p.exitCode() != 0)
            return fail(QStringLiteral("openssl %1: %2")
                            .arg(arguments.join(QLatin1Char(' ')), QString::fromUtf8(p.readAll())));
        return true;
    }
    bool fail(const QString& why) {
        error_ = why;
        return false;
    }
    QTemporaryDir dir_;
    QString error_;
};

}  // namespace tavlo::test
