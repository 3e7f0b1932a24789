#include "port/port_hold.h"

#include <QFileInfo>

#include <cstring>

namespace tavlo {

QStringList lockFileNames(const QString& devicePath, const QString& target) {
    QStringList paths{devicePath};
    if (!target.isEmpty() && target != devicePath) paths << target;
    QStringList names;
    for (const QString& path : paths) {
        QString qtName = path.startsWith(QStringLiteral("/dev/")) ? path.mid(5) : path;
        qtName.replace(QLatin1Char('/'), QLatin1Char('_'));
        names << QStringLiteral("LCK..") + qtName
              << QStringLiteral("LCK..") + QFileInfo(path).fileName();
    }
    names.removeDuplicates();
    return names;
}

qint64 lockFilePid(const QByteArray& content) {
    // ASCII, padded with blanks ("      1234\n") or as the first of several lines (Qt).
    const QByteArray firstLine = content.left(content.indexOf('\n')).trimmed();
    bool ok = false;
    const qint64 ascii = firstLine.toLongLong(&ok);
    if (ok) return ascii > 0 ? ascii : 0;
    if (content.size() == 4) {
        qint32 binary = 0;
        std::memcpy(&binary, content.constData(), sizeof binary);
        return binary > 0 ? binary : 0;
    }
    return 0;
}

LockFileVerdict judgeLockFile(const QByteArray& content, bool pidAlive, qint64 ageMs) {
    if (lockFilePid(content) > 0) return pidAlive ? LockFileVerdict::Held : LockFileVerdict::Stale;
    // No process to ask: a program may be writing its PID right now.
    return ageMs < kUnnamedLockGraceMs ? LockFileVerdict::Held : LockFileVerdict::Stale;
}

}  // namespace tavlo
