#pragma once

#include "common/system_error_text.h"

#include <QImage>
#include <QSaveFile>
#include <QSize>
#include <QVector>

#include <memory>
#include <optional>

namespace tavlo {

// Writes a palette PNG (4 bits a pixel for up to 16 colours, else 8) band by band, top first,
// compressing as it goes: a picture of any height never has to be whole in memory (a store full of
// cells at 8 pixels a dot is 37 MB). The picture goes to a temporary file that replaces the old
// one only once it is whole and on the disk (common/checked_save.h).
class IndexedPngStream {
  public:
    IndexedPngStream(const QString& path, QSize size, const QVector<QRgb>& palette);
    ~IndexedPngStream();
    IndexedPngStream(const IndexedPngStream&) = delete;
    IndexedPngStream& operator=(const IndexedPngStream&) = delete;

    // The next rows: an 8-bit indexed image as wide as the picture. False once anything failed.
    bool write(const QImage& band);
    // Ends the picture. Nothing when it was saved; why not when a write failed or the rows do not
    // add up to its height. The old file is then unchanged and no half picture is left behind.
    std::optional<SystemErrorText> finish();

  private:
    struct Deflate;
    bool chunk(const char type[4], const QByteArray& data);
    bool flushCompressed(bool finishing);

    QSaveFile file_;
    std::optional<SystemErrorText> failed_;  // why the file could not be opened or written
    QSize size_;
    int rowsWritten_ = 0;
    qsizetype bytesPerRow() const;

    bool packed_ = false;  // two pixels a byte
    QByteArray previous_;  // the last row written, packed and unfiltered
    QByteArray rows_;      // the band being compressed
    bool ok_ = false;
    std::unique_ptr<Deflate> deflate_;
};

}  // namespace tavlo
