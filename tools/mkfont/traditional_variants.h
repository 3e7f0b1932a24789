#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

namespace tavlo::mkfont {

// Simplified character -> its traditional form, from the kTraditionalVariant lines of the
// Unihan variants table ("U+56FD<TAB>kTraditionalVariant<TAB>U+570B"). Where several forms
// are listed, the first that differs from the character wins; a character listed only as its
// own variant is left out.
QHash<char32_t, char32_t> parseTraditionalVariants(const QByteArray& table);

// Reads the table from a file, plain or bzip2-compressed (".bz2", unpacked by the bzip2
// program). Throws std::runtime_error when it cannot.
QHash<char32_t, char32_t> readTraditionalVariants(const QString& path);

}  // namespace tavlo::mkfont
