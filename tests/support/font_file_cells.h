#pragma once

#include "cell_encoding.h"
#include "code_page.h"
#include "font_lookup.h"
#include "font_record.h"

#include <QByteArray>
#include <QString>

#include <gtest/gtest.h>

#include <algorithm>

namespace tavlo::test {

// The cells the sign should hold for font-file glyphs, read straight from the files: what a
// download sends is checked against the record, not against the code that sends it.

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
    const QByteArray rows = lookUpFontRecord(folder, file, 32, where ? where->index : -1);
    RowBitmap bitmap{};
    std::copy(rows.begin(), rows.end(), bitmap.begin());
    return bytesOf(encodeFullCell(bitmap));
}

// The half cell of a single-byte character from asc16 of `folder`.
inline QByteArray halfCellFrom(const QString& folder, char ch) {
    const QByteArray rows =
        lookUpFontRecord(folder, QStringLiteral("asc16"), 16, static_cast<unsigned char>(ch));
    HalfRowBitmap bitmap{};
    std::copy(rows.begin(), rows.end(), bitmap.begin());
    return bytesOf(encodeHalfCell(bitmap));
}

}  // namespace tavlo::test
