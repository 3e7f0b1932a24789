#include "glyph/font_lookup.h"

#include "common/user_messages.h"
#include "glyph/font_file_probe.h"

#include <QDir>
#include <QFile>

namespace tavlo {

namespace {

// What a failed open, seek or read of `file` left: Qt keeps the text, not the number.
SystemErrorText failureOf(const QIODevice& file) {
    const int code = lastSystemError();
    return systemErrorTextOf(file.errorString(), code);
}

}  // namespace

FontFileError::FontFileError(const QString& path, const SystemErrorText& why)
    : GlyphError(fontFileUnreadableMessage(QDir::toNativeSeparators(path), why).chinese,
                 fontFileUnreadableMessage(QDir::toNativeSeparators(path), why).english),
      path_(path) {}

SystemErrorText fontFileFailure(const QString& path, const QString& shown) {
    const FontFileStatus status = probeFontFile(path);
    if (status.state == FontFileState::Unreachable || status.state == FontFileState::NotRegular)
        return status.reason;
    QFile file(path);
    if (status.state == FontFileState::Regular && !file.open(QIODevice::ReadOnly))
        return failureOf(file);
    return {shown, shown};
}

QByteArray lookUpFontRecord(const QString& folder, const QString& fileName, int recordSize,
                            qint64 recordIndex) {
    QByteArray record(recordSize, '\0');
    if (recordIndex < 0) return record;
    // The name is joined as it stands: the files are looked up under their exact names.
    const QString path = QDir(folder).filePath(fileName);
    // Only a regular file is opened: a look-up never leaves an empty file behind, a missing file
    // is told apart from one that cannot be reached, and a FIFO or device never blocks the read.
    const FontFileStatus status = probeFontFile(path);
    if (status.state == FontFileState::Missing) return record;
    if (status.state != FontFileState::Regular) throw FontFileError(path, status.reason);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) throw FontFileError(path, failureOf(file));
    return readFontRecord(file, path, recordSize, recordIndex);
}

QByteArray readFontRecord(QIODevice& file, const QString& path, int recordSize,
                          qint64 recordIndex) {
    QByteArray record(recordSize, '\0');
    if (recordIndex < 0) return record;
    const qint64 offset = recordIndex * recordSize;
    if (offset >= file.size()) return record;  // empty, or the record lies past the end
    if (!file.seek(offset)) throw FontFileError(path, failureOf(file));
    const qint64 got = file.read(record.data(), recordSize);
    if (got < 0) throw FontFileError(path, failureOf(file));
    return record;  // bytes past `got` keep their zeros: a file cut short inside the record
}

}  // namespace tavlo
