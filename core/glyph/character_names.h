#pragma once

#include <QString>

namespace tavlo {

// How reports name a character that shows no ink (a blank, a control or a format character),
// which in quotes would be an empty pair: by code point, with its name where this table knows it.

// The readable name of a blank or invisible character ("no-break space"), or an empty text for
// one the table does not hold. Qt carries no table of Unicode names, so this one keeps the
// characters that pasted texts bring: the space-likes and the invisible format characters.
QString characterName(char32_t code);

// "U+00A0 no-break space", or the bare "U+0085" for a character without a known name.
QString codePointLabel(char32_t code);

}  // namespace tavlo
