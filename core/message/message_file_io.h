#pragma once

#include "common/system_error_text.h"
#include "message/message_file.h"

#include <QString>

#include <optional>

namespace tavlo {

// Reads the message file at `path`: the message, or the whole message to show (Chinese line,
// CR LF, English line) in `failure`. A file over the size bound is refused before it is read.
std::optional<MessageFile> readMessageFile(const QString& path, QString* failure);

// Writes `message` to `path` through the checked save: all of it or, on failure, the old file
// untouched. The system's reason when it failed.
std::optional<SystemErrorText> writeMessageFile(const QString& path, const MessageFile& message);

}  // namespace tavlo
