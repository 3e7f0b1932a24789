#include "message/message_file_io.h"

#include "common/checked_save.h"

#include <QFile>

namespace tavlo {

std::optional<MessageFile> readMessageFile(const QString& path, QString* failure) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        const SystemErrorText why = saveFailure(file);
        *failure = messageReadFailure(path, {why.chinese, why.english});
        return std::nullopt;
    }
    if (const auto tooBig = fileOverTheBound(file.size())) {
        *failure = messageReadFailure(path, *tooBig);
        return std::nullopt;
    }
    // One byte past the bound is enough to refuse what a device or pipe goes on giving.
    const QByteArray bytes = file.read(kMaxMessageFileBytes + 1);
    if (file.error() != QFileDevice::NoError) {
        const SystemErrorText why = saveFailure(file);
        *failure = messageReadFailure(path, {why.chinese, why.english});
        return std::nullopt;
    }
    MessageRead read = parseMessageFile(bytes);
    if (!read.message) {
        *failure = messageReadFailure(path, read.refusal);
        return std::nullopt;
    }
    return std::move(read.message);
}

std::optional<SystemErrorText> writeMessageFile(const QString& path, const MessageFile& message) {
    return saveWhole(path, formatMessageFile(message));
}

}  // namespace tavlo
