#pragma once

#include "common/system_error_text.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

class QFileDevice;
class QSaveFile;

namespace tavlo {

// The one way the programs end a file they write (text files, pictures, font files). The bytes
// go to a QSaveFile, a temporary file beside the target, and only a write that fully reached the
// disk replaces the old file. Qt 6.4's QSaveFile::commit() renames the temporary even after its
// own flush failed (on a full disk), which would put the first few kilobytes in place of a good
// file and report success: so the buffered bytes are flushed and checked first, and on any
// failure the write is cancelled, the temporary removed and the old file left byte for byte as
// it was.

// Flushes what is buffered; 0 when it all reached the file, otherwise the system's error number.
// Tests pass one that fails to see a full disk without filling one.
using FlushStep = std::function<int(QFileDevice& file)>;
int flushToDisk(QFileDevice& file);

// Ends a write to `file` (opened, everything written): flush, check, rename. Nothing on success;
// the system's reason in both languages otherwise, read before the write is cancelled (after
// cancelWriting() Qt only says "Writing canceled by application").
std::optional<SystemErrorText> finishSave(QSaveFile& file, const FlushStep& flush = flushToDisk);

// The reason a write or an open failed, taken right after the failed call.
SystemErrorText saveFailure(const QFileDevice& file);

// Writes `bytes` as the whole file at `path` that way.
std::optional<SystemErrorText> saveWhole(const QString& path, const QByteArray& bytes,
                                         const FlushStep& flush = flushToDisk);

}  // namespace tavlo
