#include "glyph/font_lookup.h"

#include "glyph/font_file_probe.h"

#include <QDir>
#include <QFile>

namespace tavlo {

FontFileError::FontFileError(const QString& path, const QString& why)
    : GlyphError(
          QStringLiteral("字体文件 %1 读不出（%2）").arg(QDir::toNativeSeparators(path), why),
          QStringLiteral("cannot read the font file %1 (%2)")
              .arg(QDir::toNativeSeparators(path), why)),
      path_(path) {}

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
    if (status.state != FontFileState::Regular) throw FontFileError(path, status.why);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) throw FontFileError(path, file.errorString());
    return readFontRecord(file, path, recordSize, recordIndex);
}

QByteArray readFontRecord(QIODevice& file, const QString& path, int recordSize,
                          qint64 recordIndex) {
    QByteArray record(recordSize, '\0');
    if (recordIndex < 0) return record;
    const qint64 offset = recordIndex * recordSize;
    if (offset >= file.size()) return record;  // empty, or the record lies past the end
    if (!file.seek(offset)) throw FontFileError(path, file.errorString());
    const qint64 got = file.read(record.data(), recordSize);
    if (got < 0) throw FontFileError(path, file.errorString());
    return record;  // bytes past `got` keep their zeros: a file cut short inside the record
}

}  // namespace tavlo
