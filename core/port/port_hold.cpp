#include "port/port_hold.h"

#include <QFileInfo>

#include <algorithm>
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

LockFilePid readLockFilePid(const QByteArray& content) {
    if (content.size() == 4 && content.contains('\0')) {
        qint32 binary = 0;
        std::memcpy(&binary, content.constData(), sizeof binary);
        if (binary < 1 || binary > kHighestPid) return {LockOwner::Unknown, 0};
        return {LockOwner::Named, binary};
    }
    if (content.trimmed().isEmpty()) return {LockOwner::Unnamed, 0};
    // The first line, with or without its line end, blanks (and a CR) around it.
    const qsizetype lineEnd = content.indexOf('\n');
    const QByteArray firstLine = (lineEnd < 0 ? content : content.first(lineEnd)).trimmed();
    const bool digitsOnly = !firstLine.isEmpty() && firstLine.size() <= 10 &&
                            std::all_of(firstLine.begin(), firstLine.end(),
                                        [](char c) { return c >= '0' && c <= '9'; });
    if (!digitsOnly) return {LockOwner::Unknown, 0};
    const qint64 pid = firstLine.toLongLong();
    if (pid < 1 || pid > kHighestPid) return {LockOwner::Unknown, 0};
    return {LockOwner::Named, pid};
}

LockFileVerdict judgeLockFile(const QByteArray& content, bool pidAlive, qint64 ageMs) {
    switch (readLockFilePid(content).owner) {
        case LockOwner::Named:
            return pidAlive ? LockFileVerdict::Held : LockFileVerdict::Stale;
        case LockOwner::Unnamed:
            // No process to ask: a program may be writing its PID right now.
            return ageMs < kUnnamedLockGraceMs ? LockFileVerdict::Held : LockFileVerdict::Stale;
        case LockOwner::Unknown:
            break;
    }
    return LockFileVerdict::Held;
}

}  // namespace tavlo
