#pragma once

#include "glyph/cell_encoding.h"
#include "glyph/code_page.h"
#include "glyph/font_lookup.h"
#include "glyph/font_record.h"

#include <QByteArray>
#include <QString>

#include <gtest/gtest.h>

#include <algorithm>

namespace tavlo::test {

// The cells the sign should hold for font-file glyphs, read straight from the files: what a
// download sends is checked against the record, not against the code that sends it.

// A font record's bytes as the rows they hold.
template <typename Rows>
Rows rowsOfRecord(const QByteArray& record) {
    Rows rows;
    const auto n =
        std::min<std::size_t>(static_cast<std::size_t>(record.size()), rows.bytes().size());
    std::copy_n(record.cbegin(), n, rows.bytes().begin());
    return rows;
}

template <std::size_t N>
QByteArray bytesOf(const std::array<std::uint8_t, N>& a) {
    return QByteArray(reinterpret_cast<const char*>(a.data()), static_cast<qsizetype>(N));
}

// The full cell of a double-byte character whose record lies in `file` of `folder`.
inline QByteArray fullCellFrom(const QString& folder, const QString& file, QChar ch) {
    const int code = ansiCode(ch);
    const int style = file == QLatin1String("HZK16s") ? 1 : file == QLatin1String("FS16") ? 2 : 0;
    const std::optional<FontRecord> where = fontRecordFor(code, style);
    EXPECT_TRUE(where && fontFileName(where->file) == file);
    const QByteArray record = lookUpFontRecord(folder, file, 32, where ? where->index : -1);
    return bytesOf(encodeFullCell(rowsOfRecord<RowBitmap>(record)));
}

// The half cell of a single-byte character from asc16 of `folder`.
inline QByteArray halfCellFrom(const QString& folder, char ch) {
    const QByteArray record =
        lookUpFontRecord(folder, QStringLiteral("asc16"), 16, static_cast<unsigned char>(ch));
    return bytesOf(encodeHalfCell(rowsOfRecord<HalfRowBitmap>(record)));
}

}  // namespace tavlo::test
