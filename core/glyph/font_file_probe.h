#pragma once

#include "common/system_error_text.h"

#include <QString>

namespace tavlo {

// What lies at a font file's path, found without opening it: opening a FIFO or a device for
// reading can wait forever, so only a regular file is ever opened.
enum class FontFileState {
    Missing,      // nothing of that name
    Regular,      // a regular file (possibly empty)
    NotRegular,   // a folder, FIFO, device or socket of that name
    Unreachable,  // the system will not say: a folder on the way may not be searched...
};

struct FontFileStatus {
    FontFileState state = FontFileState::Missing;
    qint64 size = 0;         // for a regular file
    QString why;             // the system's message in this locale, for NotRegular and Unreachable
    SystemErrorText reason;  // the same, in both languages of a message
};

FontFileStatus probeFontFile(const QString& path);

// Why a folder, FIFO or device of a font file's name is not read.
inline SystemErrorText notRegularFontFile() {
    return {QStringLiteral("不是普通文件"), QStringLiteral("not a regular file")};
}

}  // namespace tavlo
