#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include "common/system_error_text.h"
#include "glyph/glyph_error.h"

namespace tavlo {

// A font file that cannot be reached, opened or read (a folder on its path that may not be
// searched, no permission, a folder, FIFO or device of that name, a read error). A missing or
// short file is not an error: it has no ink to give.
class FontFileError : public GlyphError {
  public:
    FontFileError(const QString& path, const SystemErrorText& why);
    const QString& path() const { return path_; }

  private:
    QString path_;
};

// Why the font file at `path` cannot be read, asked of the system again so that each line of a
// message gets the system's text in its own language (a check that found it unreadable keeps
// one text, `shown`, which stands when the file reads by now).
SystemErrorText fontFileFailure(const QString& path, const QString& shown);

// One record of a font file in `folder`, opened, read and closed again for this call alone.
// Always `recordSize` bytes: all zero when the file is missing or empty or ends before the
// record; a record the file holds only in part gives the bytes it has followed by zeros.
// Throws FontFileError for any other failure.
QByteArray lookUpFontRecord(const QString& folder, const QString& fileName, int recordSize,
                            qint64 recordIndex);

// The same record read from a font file already open as `file` (named `path` in messages). A
// failed read is an error, never a dark cell: a disk that fails is no file that has no ink.
QByteArray readFontRecord(QIODevice& file, const QString& path, int recordSize, qint64 recordIndex);

}  // namespace tavlo
