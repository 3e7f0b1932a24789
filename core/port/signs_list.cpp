#include "port/signs_list.h"

#include "common/user_messages.h"

#include <QDir>
#include <QFileInfo>

#include <set>

namespace tavlo {

namespace {

struct TlsField {
    const char* key;
    QString TlsFiles::*path;
};
constexpr TlsField kTlsFields[] = {
    {"ca-file", &TlsFiles::caFile}, {"cert", &TlsFiles::certFile}, {"key", &TlsFiles::keyFile}};

}  // namespace

SignLineFields splitSignLine(const QString& line) {
    SignLineFields out;
    QString field;
    bool inField = false, quoted = false;
    for (const QChar c : line) {
        if (quoted) {
            if (c == QLatin1Char('"'))
                quoted = false;
            else
                field += c;
            continue;
        }
        if (c == QLatin1Char('#')) break;
        if (c == QLatin1Char('"')) {
            quoted = inField = true;
        } else if (c.isSpace()) {
            if (inField) out.fields << field;
            field.clear();
            inField = false;
        } else {
            field += c;
            inField = true;
        }
    }
    if (quoted) {
        out.fields.clear();
        out.error = QStringLiteral("a quote is not closed");
        return out;
    }
    if (inField) out.fields << field;
    return out;
}

QString quoteSignField(const QString& field) {
    const bool plain =
        !field.isEmpty() && !field.contains(QLatin1Char('"')) &&
        !field.contains(QLatin1Char('#')) &&
        std::none_of(field.begin(), field.end(), [](QChar c) { return c.isSpace(); });
    if (plain) return field;
    // A quote cannot be written inside quotes: it is left out, which no path or name needs.
    QString inner = field;
    inner.remove(QLatin1Char('"'));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

QString readTlsFields(const QStringList& fields, qsizetype from, const SignPort& port,
                      const QString& baseDir, TlsFiles* tls) {
    *tls = {};
    for (qsizetype i = from; i < fields.size(); ++i) {
        const QString& f = fields[i];
        const qsizetype eq = f.indexOf(QLatin1Char('='));
        const TlsField* known = nullptr;
        for (const TlsField& k : kTlsFields)
            if (eq > 0 && f.left(eq) == QLatin1String(k.key)) known = &k;
        if (!known)
            return QStringLiteral("\"%1\" is not one of ca-file=FILE, cert=FILE, key=FILE").arg(f);
        QString& path = tls->*known->path;
        if (!path.isEmpty()) return QStringLiteral("%1 is given twice").arg(known->key);
        const QString value = f.mid(eq + 1);
        if (value.isEmpty()) return QStringLiteral("%1 names no file").arg(known->key);
        path = QDir::cleanPath(QDir(baseDir).absoluteFilePath(value));
    }
    if (tls->empty()) return {};
    if (!port.isNetwork() || !port.network->tls())
        return QStringLiteral("ca-file, cert and key are for a tls:// or rfc2217+tls:// sign");
    if (tls->certFile.isEmpty() != tls->keyFile.isEmpty())
        return QStringLiteral("cert and key go together");
    return {};
}

QString printTlsFields(const TlsFiles& tls) {
    QString text;
    for (const TlsField& k : kTlsFields) {
        const QString& path = tls.*k.path;
        if (!path.isEmpty())
            text +=
                QLatin1Char(' ') + quoteSignField(QLatin1String(k.key) + QLatin1Char('=') + path);
    }
    return text;
}

std::optional<SignEntry> readSignEntry(const QString& name, const QString& portText,
                                       QString* error) {
    const SignPortReading read = readSignPort(portText, kAnyPort, true);
    if (!read.port) {
        if (error) *error = onOneLine(read.error);
        return std::nullopt;
    }
    return SignEntry{name, *read.port, {}};
}

SignsListReading readSignsList(const QString& text, const QString& baseDir) {
    SignsListReading reading;
    std::set<QString> names, ports;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const auto refuse = [&](const QString& why) {
            reading.signs.clear();
            reading.error = QStringLiteral("line %1: %2").arg(i + 1).arg(why);
            return reading;
        };
        const SignLineFields line = splitSignLine(lines[i]);
        if (!line.error.isEmpty()) return refuse(line.error);
        if (line.fields.isEmpty()) continue;
        if (line.fields.size() < 2) return refuse(QStringLiteral("expected \"NAME PORT\""));
        QString why;
        std::optional<SignEntry> sign = readSignEntry(line.fields[0], line.fields[1], &why);
        if (!sign) return refuse(why);
        why = readTlsFields(line.fields, 2, sign->port, baseDir, &sign->tls);
        if (!why.isEmpty()) return refuse(why);
        if (!names.insert(sign->name).second)
            return refuse(QStringLiteral("the name %1 is given twice").arg(sign->name));
        if (!ports.insert(portText(sign->port).toUpper()).second)
            return refuse(QStringLiteral("the port %1 is given twice").arg(portText(sign->port)));
        reading.signs.push_back(std::move(*sign));
    }
    return reading;
}

}  // namespace tavlo
