#include "common/checked_save.h"

#include <QSaveFile>

namespace tavlo {

int flushToDisk(QFileDevice& file) {
    if (file.flush()) return 0;
    const int code = lastSystemError();
    return code != 0 ? code : -1;
}

SystemErrorText saveFailure(const QFileDevice& file) {
    const int code = lastSystemError();
    // A write that fails into Qt's buffer leaves it saying "Unknown error" while the system's
    // error number holds the reason (a full disk: ENOSPC).
    const QString shown = file.errorString();
    if (code != 0 && (shown.isEmpty() || shown == QLatin1String("Unknown error")))
        return systemErrorText(code);
    return systemErrorTextOf(shown, code);
}

std::optional<SystemErrorText> finishSave(QSaveFile& file, const FlushStep& flush) {
    if (file.error() != QFileDevice::NoError) {
        const SystemErrorText why = systemErrorTextOf(file.errorString(), 0);
        file.cancelWriting();
        return why;
    }
    const int code = flush(file);
    if (code != 0) {
        const SystemErrorText why =
            code > 0 ? systemErrorText(code) : systemErrorTextOf(file.errorString(), 0);
        file.cancelWriting();
        file.commit();  // after cancelWriting() this removes the temporary and renames nothing
        return why;
    }
    if (!file.commit()) return saveFailure(file);
    return std::nullopt;
}

std::optional<SystemErrorText> saveWhole(const QString& path, const QByteArray& bytes,
                                         const FlushStep& flush) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return saveFailure(file);
    if (file.write(bytes) != bytes.size()) {
        const SystemErrorText why = saveFailure(file);
        file.cancelWriting();
        file.commit();
        return why;
    }
    return finishSave(file, flush);
}

}  // namespace tavlo
