/*
 * Moves message files between disk and MessageFile, leaving the JSON itself to parseMessageFile
 * and formatMessageFile. Each failure to read passes through one lambda, which fills `failure` and
 * returns nothing, so `failure` must point to a string; success leaves it untouched.
 */
#include "message/message_file_io.h"

#include "common/checked_save.h"

#include <QFile>

namespace tavlo {

std::optional<MessageFile> readMessageFile(const QString& path, QString* failure) {
    const auto refused = [&](const MessageRefusal& refusal) -> std::optional<MessageFile> {
        *failure = messageReadFailure(path, refusal);
        return std::nullopt;
    };
    QFile file(path);
    const auto systemRefusal = [&file] {
        const SystemErrorText why = saveFailure(file);
        return MessageRefusal{why.chinese, why.english};
    };
    if (!file.open(QIODevice::ReadOnly)) return refused(systemRefusal());
    if (const auto tooBig = fileOverTheBound(file.size())) return refused(*tooBig);
    // One byte past the bound is enough to refuse what a device or pipe goes on giving.
    const QByteArray bytes = file.read(kMaxMessageFileBytes + 1);
    // QFile::read can hand back part of the data before an error, so the error is checked before
    // those bytes are parsed.
    if (file.error() != QFileDevice::NoError) return refused(systemRefusal());
    MessageRead read = parseMessageFile(bytes);
    if (!read.message) return refused(read.refusal);
    return std::move(read.message);
}

std::optional<SystemErrorText> writeMessageFile(const QString& path, const MessageFile& message) {
    return saveWhole(path, formatMessageFile(message));
}

}  // namespace tavlo
