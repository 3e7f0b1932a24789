/*
 * Writes a palette PNG as a sequence of chunks while the rows arrive. The constructor writes the
 * signature, header and palette and starts the compressor; write() filters and deflates each band;
 * finish() drains the compressor, ends the file and saves it. One zlib stream runs through all
 * bands, and its output buffer becomes an IDAT chunk whenever it fills. ok_ links the steps: once
 * false it stays false, later writes do nothing, and finish() reports the reason.
 */
#include "picture/png_stream.h"

#include "common/checked_save.h"

#include <zlib.h>

#include <QtEndian>

#include <cstdint>
#include <cstring>

namespace tavlo {

namespace {

constexpr int kOutputChunk = 1 << 16;  // IDAT chunks of up to 64 KiB

QByteArray bigEndian(quint32 value) {
    QByteArray bytes(4, '\0');
    qToBigEndian(value, bytes.data());
    return bytes;
}

}  // namespace

struct IndexedPngStream::Deflate {
    z_stream stream{};
    QByteArray out = QByteArray(kOutputChunk, '\0');
    bool started = false;
    ~Deflate() {
        // deflateEnd may run only on a stream that deflateInit2 has set up; the constructor can
        // return before that.
        if (started) deflateEnd(&stream);
    }
};

IndexedPngStream::IndexedPngStream(const QString& path, QSize size, const QVector<QRgb>& palette)
    : file_(path), size_(size), deflate_(std::make_unique<Deflate>()) {
    // ok_ is still false here, so write() refuses every band and finish() gives the general
    // reason. A pixel is one byte, hence at most 256 colours.
    if (size.isEmpty() || palette.isEmpty() || palette.size() > 256) return;
    if (!file_.open(QIODevice::WriteOnly)) {
        failed_ = saveFailure(file_);
        return;
    }
    ok_ = file_.write("\x89PNG\r\n\x1a\n", 8) == 8;
    if (!ok_) failed_ = saveFailure(file_);
    // Width, height, 4 or 8 bits a pixel, palette colour, deflate, no filter method, not
    // interlaced.
    QByteArray header = bigEndian(static_cast<quint32>(size.width())) +
                        bigEndian(static_cast<quint32>(size.height()));
    packed_ = palette.size() <= 16;
    header.append(packed_ ? '\x04' : '\x08');
    header.append("\x03\x00\x00\x00", 4);
    QByteArray colours;
    for (const QRgb c : palette) {
        colours.append(static_cast<char>(qRed(c)));
        colours.append(static_cast<char>(qGreen(c)));
        colours.append(static_cast<char>(qBlue(c)));
    }
    // The && keeps the chunk order PNG demands and stops at the first failure.
    ok_ = ok_ && chunk("IHDR", header) && chunk("PLTE", colours);
    Deflate& d = *deflate_;
    d.started = deflateInit2(&d.stream, Z_BEST_SPEED, Z_DEFLATED, 15, 8, Z_RLE) == Z_OK;
    ok_ = ok_ && d.started;
    d.stream.next_out = reinterpret_cast<Bytef*>(d.out.data());
    d.stream.avail_out = kOutputChunk;
}

IndexedPngStream::~IndexedPngStream() = default;

bool IndexedPngStream::chunk(const char type[4], const QByteArray& data) {
    QByteArray body(type, 4);
    body += data;
    // The checksum covers the type and the data but not the length, which is why those two are
    // joined first.
    const auto crc = static_cast<quint32>(
        crc32(0, reinterpret_cast<const Bytef*>(body.constData()), static_cast<uInt>(body.size())));
    const QByteArray bytes = bigEndian(static_cast<quint32>(data.size())) + body + bigEndian(crc);
    if (file_.write(bytes) == bytes.size()) return true;
    // The reason is read at once: the system's error number does not last.
    if (!failed_) failed_ = saveFailure(file_);
    return false;
}

bool IndexedPngStream::flushCompressed(bool finishing) {
    Deflate& d = *deflate_;
    const int ready = kOutputChunk - static_cast<int>(d.stream.avail_out);
    // Between bands only a full buffer is written, which keeps chunks large; when finishing,
    // whatever is there goes out. Nothing ready means no empty chunk.
    if (ready == 0 || (!finishing && d.stream.avail_out > 0)) return true;
    const bool written = chunk("IDAT", d.out.left(ready));
    d.stream.next_out = reinterpret_cast<Bytef*>(d.out.data());
    d.stream.avail_out = kOutputChunk;
    return written;
}

qsizetype IndexedPngStream::bytesPerRow() const {
    // Rounded up: a packed row of 5 pixels takes 3 bytes.
    return packed_ ? (size_.width() + 1) / 2 : size_.width();
}

bool IndexedPngStream::write(const QImage& band) {
    if (!ok_) return false;
    // A null image has another format, so a band that could not be allocated is refused here too.
    if (band.format() != QImage::Format_Indexed8 || band.width() != size_.width() ||
        rowsWritten_ + band.height() > size_.height()) {
        ok_ = false;
        return false;
    }
    Deflate& d = *deflate_;
    // Two pixels a byte when the palette allows (half the bytes to compress), and every row
    // filtered against the one above ("Up"): a dot's repeated rows become zeros, and the picture
    // is runs of equal bytes, which run-length deflate packs fast and small.
    const int width = size_.width();
    const qsizetype rowBytes = bytesPerRow();
    const qsizetype stride = rowBytes + 1;
    QByteArray& rows = rows_;
    rows.resize(stride * band.height());
    // PNG takes the row above the first as zeros. After that the buffer carries over, so a band's
    // first row is filtered against the last row of the band before.
    if (previous_.size() != rowBytes) previous_ = QByteArray(rowBytes, '\0');
    auto* above = reinterpret_cast<std::uint8_t*>(previous_.data());
    for (int y = 0; y < band.height(); ++y) {
        auto* out = reinterpret_cast<std::uint8_t*>(rows.data() + y * stride);
        const std::uint8_t* row = band.constScanLine(y);
        out[0] = 2;  // Up
        for (qsizetype i = 0; i < rowBytes; ++i) {
            std::uint8_t packed = row[i];
            if (packed_) {
                const qsizetype x = 2 * i;
                // The left pixel takes the high half: indexes 2 and 1 give 0x21. An odd width
                // leaves the last low half zero.
                packed = static_cast<std::uint8_t>(row[x] << 4 | (x + 1 < width ? row[x + 1] : 0));
            }
            // The difference wraps modulo 256, as the filter expects: 0x11 under 0x22 is stored as
            // 0xEF, and 0x22 + 0xEF gives 0x11 again.
            out[i + 1] = static_cast<std::uint8_t>(packed - above[i]);
            above[i] = packed;
        }
    }
    d.stream.next_in = reinterpret_cast<Bytef*>(rows.data());
    d.stream.avail_in = static_cast<uInt>(rows.size());
    // deflate stops early when its output is full, so each pass empties a full buffer before going
    // on. The input must be used up here because rows_ is overwritten by the next band.
    while (d.stream.avail_in > 0 && ok_) {
        ok_ = deflate(&d.stream, Z_NO_FLUSH) == Z_OK && flushCompressed(false);
    }
    rowsWritten_ += band.height();
    return ok_;
}

std::optional<SystemErrorText> IndexedPngStream::finish() {
    Deflate& d = *deflate_;
    const bool whole = rowsWritten_ == size_.height();
    if (ok_ && !whole) ok_ = false;
    int result = Z_OK;
    // With Z_FINISH, Z_OK means more output is waiting for room and Z_STREAM_END that the stream
    // is complete.
    while (ok_ && result == Z_OK) {
        result = deflate(&d.stream, Z_FINISH);
        ok_ = (result == Z_OK || result == Z_STREAM_END) && flushCompressed(true);
    }
    ok_ = ok_ && chunk("IEND", QByteArray());
    if (ok_) return finishSave(file_);
    // A failed open or write leaves the system's reason; otherwise the picture itself failed.
    SystemErrorText why = failed_
                              ? *failed_
                              : SystemErrorText{QStringLiteral("图片无法生成"),
                                                QStringLiteral("the picture could not be made")};
    if (file_.isOpen()) file_.cancelWriting();
    return why;
}

}  // namespace tavlo
