#include "glyph/font_file_probe.h"

#include <QFile>

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace tavlo {

FontFileStatus probeFontFile(const QString& path) {
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0) {
        const int error = errno;
        // Only "no such file" is a missing file; "permission denied" on a folder of the path,
        // a loop of links or a file where a folder should be are failures to read.
        if (error == ENOENT) return {FontFileState::Missing, 0, {}, {}};
        return {FontFileState::Unreachable, 0, QString::fromLocal8Bit(std::strerror(error)),
                systemErrorText(error)};
    }
    if (!S_ISREG(info.st_mode))
        return {FontFileState::NotRegular, 0, notRegularFontFile().english, notRegularFontFile()};
    return {FontFileState::Regular, static_cast<qint64>(info.st_size), {}, {}};
}

}  // namespace tavlo
