#pragma once

#include <QFile>
#include <QImage>
#include <QSize>
#include <QVector>

#include <memory>

namespace tavlo {

// Writes a palette PNG (4 bits a pixel for up to 16 colours, else 8) band by band, top first,
// compressing as it goes: a picture of any height never has to be whole in memory (a store full of
// cells at 8 pixels a dot is 37 MB).
class IndexedPngStream {
  public:
    IndexedPngStream(const QString& path, QSize size, const QVector<QRgb>& palette);
    ~IndexedPngStream();
    IndexedPngStream(const IndexedPngStream&) = delete;
    IndexedPngStream& operator=(const IndexedPngStream&) = delete;

    // The next rows: an 8-bit indexed image as wide as the picture. False once anything failed.
    bool write(const QImage& band);
    // Ends the picture. False when a write failed or the rows do not add up to its height; the
    // file is then removed, so no half picture is left behind.
    bool finish();

  private:
    struct Deflate;
    bool chunk(const char type[4], const QByteArray& data);
    bool flushCompressed(bool finishing);

    QFile file_;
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
