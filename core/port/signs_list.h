#pragma once

#include "port/sign_port.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace tavlo {

// The files a TLS connection to a sign is made with, as paths: the files are read when the
// connection is made and never copied anywhere. A key's passphrase is asked for then, never kept.
struct TlsFiles {
    QString caFile;    // the certificates the server's must chain to; empty: the system's
    QString certFile;  // a client certificate and its key, for a server that asks for one
    QString keyFile;
    bool empty() const { return caFile.isEmpty() && certFile.isEmpty() && keyFile.isEmpty(); }
    bool operator==(const TlsFiles&) const = default;
};

// One sign a command serves: the name the user gave it, its port, its TLS files.
struct SignEntry {
    QString name;
    SignPort port;
    TlsFiles tls;
    bool operator==(const SignEntry&) const = default;
};

// The one reading of a line of the signs lists (a signs file, the registrations of network
// signs): fields apart by blanks, a field in double quotes may hold blanks ("Back room"), and a
// '#' outside quotes begins a comment. `error` says why the line is none (a quote left open).
struct SignLineFields {
    QStringList fields;
    QString error;
};
SignLineFields splitSignLine(const QString& line);
// A field as splitSignLine() reads it back: quoted where it holds a blank, a quote or a '#'.
QString quoteSignField(const QString& field);

// The TLS fields of a line from `fields[from]` on: `ca-file=PATH`, `cert=PATH`, `key=PATH`, each
// at most once, a certificate with its key, all for a TLS address only. A relative path is read
// from `baseDir`. Empty when they are read, otherwise why not.
QString readTlsFields(const QStringList& fields, qsizetype from, const SignPort& port,
                      const QString& baseDir, TlsFiles* tls);
// The fields as readTlsFields() reads them back, each with a blank before it.
QString printTlsFields(const TlsFiles& tls);

// One sign from its name and its port's text (a COM name, a device path, a network address), as
// a signs file's line and a message file's sign give them. Nothing when the port is none, with
// `error` saying why.
std::optional<SignEntry> readSignEntry(const QString& name, const QString& portText,
                                       QString* error);

// A signs file: one sign a line, "NAME PORT [ca-file=F] [cert=F] [key=F]", '#' comments and
// blank lines allowed; a name or a port used twice is refused. The first line that is no sign
// refuses the file: `error` names its number and why.
struct SignsListReading {
    std::vector<SignEntry> signs;
    QString error;
};
SignsListReading readSignsList(const QString& text, const QString& baseDir);

}  // namespace tavlo
