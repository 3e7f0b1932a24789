/*
 * Reads a text font of "code:digits" lines into two tables, one of wide glyphs and one of narrow
 * ones, told apart by the number of digits. The constructor loads the whole file, and full() and
 * half() then only look up. Lines that do not parse are skipped without an error, so a damaged
 * line shows up as a missing glyph.
 */
#include "hex_font.h"

#include "common/system_error_text.h"

#include <QFile>

#include <stdexcept>

namespace tavlo::mkfont {

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Fills the rows' bytes from exactly two hex digits a byte; false on any other character.
template <typename Rows>
bool parseBytes(const char* digits, Rows& rows) {
    // The bitmap type sets how much is read, so the caller must have checked that two digits per
    // byte are there. On false the rows may be partly filled, and the caller drops them.
    auto& out = rows.bytes();
    for (std::size_t i = 0; i < out.size(); ++i) {
        const int hi = hexDigit(digits[2 * i]);
        const int lo = hexDigit(digits[2 * i + 1]);
        if (hi < 0 || lo < 0) return false;
        out[i] = static_cast<std::uint8_t>(hi * 16 + lo);
    }
    return true;
}

}  // namespace

HexFont::HexFont(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        // The tool speaks English, whatever language the locale gives the system's texts.
        const int code = lastSystemError();
        throw std::runtime_error("cannot read " + path.toStdString() + ": " +
                                 systemErrorTextOf(file.errorString(), code).english.toStdString());
    }
    const QByteArray all = file.readAll();
    qsizetype pos = 0;
    while (pos < all.size()) {
        qsizetype end = all.indexOf('\n', pos);
        // The last line may lack its newline.
        if (end < 0) end = all.size();
        const QByteArrayView line(all.constData() + pos, end - pos);
        pos = end + 1;
        const qsizetype colon = line.indexOf(':');
        // Skips lines with no colon and lines with nothing before it.
        if (colon <= 0) continue;
        bool ok = false;
        const char32_t ch = line.first(colon).toByteArray().toUInt(&ok, 16);
        if (!ok) continue;
        // Trimming also removes the carriage return of a CRLF file, which would otherwise spoil
        // the length tests.
        const QByteArrayView digits = line.sliced(colon + 1).trimmed();
        // 64 digits are 32 bytes, 16 rows of two; 32 digits are 16 rows of one. A later line for
        // the same character and width replaces the earlier one.
        if (digits.size() == 64) {
            RowBitmap rows{};
            if (parseBytes(digits.data(), rows)) wide_.insert(ch, rows);
        } else if (digits.size() == 32) {
            HalfRowBitmap rows{};
            if (parseBytes(digits.data(), rows)) narrow_.insert(ch, rows);
        }
    }
}

std::optional<RowBitmap> HexFont::full(char32_t ch) const {
    if (const auto it = wide_.constFind(ch); it != wide_.constEnd()) return *it;
    const auto narrow = narrow_.constFind(ch);
    if (narrow == narrow_.constEnd()) return std::nullopt;
    // A narrow glyph in a wide cell stands in its middle.
    RowBitmap rows;
    // Columns 0 to 7 land in 4 to 11, which leaves four blank on each side.
    for (int r = 0; r < HalfRowBitmap::kRows; ++r)
        for (int c = 0; c < HalfRowBitmap::kColumns; ++c)
            if (narrow->ink(r, c)) rows.set(r, c + 4);
    return rows;
}

std::optional<HalfRowBitmap> HexFont::half(char32_t ch) const {
    // A wide glyph is not squeezed into a half cell: a character with only a wide one gives
    // nothing.
    if (const auto it = narrow_.constFind(ch); it != narrow_.constEnd()) return *it;
    return std::nullopt;
}

}  // namespace tavlo::mkfont
