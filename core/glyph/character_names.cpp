/*
 * Finds a code point in a constant sorted table by binary search and builds its label from the
 * result. codePointLabel() formats the number, then asks characterName(), whose empty answer
 * leaves the number as the whole label. The table is fixed at compile time, so lookups need no
 * setup.
 */
#include "glyph/character_names.h"

#include <algorithm>
#include <iterator>

namespace tavlo {

namespace {

struct NamedCharacter {
    char32_t code;
    // ASCII only, which characterName() relies on when it decodes the bytes as Latin-1.
    const char* name;
};

// In code-point order, for the binary search below.
constexpr NamedCharacter kNames[] = {
    {0x0085, "next line"},
    {0x00A0, "no-break space"},
    {0x00AD, "soft hyphen"},
    {0x034F, "combining grapheme joiner"},
    {0x061C, "Arabic letter mark"},
    {0x1680, "ogham space mark"},
    {0x180E, "Mongolian vowel separator"},
    {0x2000, "en quad"},
    {0x2001, "em quad"},
    {0x2002, "en space"},
    {0x2003, "em space"},
    {0x2004, "three-per-em space"},
    {0x2005, "four-per-em space"},
    {0x2006, "six-per-em space"},
    {0x2007, "figure space"},
    {0x2008, "punctuation space"},
    {0x2009, "thin space"},
    {0x200A, "hair space"},
    {0x200B, "zero-width space"},
    {0x200C, "zero-width non-joiner"},
    {0x200D, "zero-width joiner"},
    {0x200E, "left-to-right mark"},
    {0x200F, "right-to-left mark"},
    {0x2028, "line separator"},
    {0x2029, "paragraph separator"},
    {0x202A, "left-to-right embedding"},
    {0x202B, "right-to-left embedding"},
    {0x202C, "pop directional formatting"},
    {0x202D, "left-to-right override"},
    {0x202E, "right-to-left override"},
    {0x202F, "narrow no-break space"},
    {0x205F, "medium mathematical space"},
    {0x2060, "word joiner"},
    {0x2061, "function application"},
    {0x2062, "invisible times"},
    {0x2063, "invisible separator"},
    {0x2064, "invisible plus"},
    {0x2066, "left-to-right isolate"},
    {0x2067, "right-to-left isolate"},
    {0x2068, "first strong isolate"},
    {0x2069, "pop directional isolate"},
    {0x3000, "ideographic space"},
    {0x3164, "Hangul filler"},
    {0xFE0E, "variation selector-15 (text style)"},
    {0xFE0F, "variation selector-16 (emoji style)"},
    {0xFEFF, "zero-width no-break space (byte-order mark)"},
};

// An entry out of order stops the build instead of making the search miss names. Two entries with
// the same code would pass; the search then returns the first.
static_assert(std::is_sorted(std::begin(kNames), std::end(kNames),
                             [](const NamedCharacter& a, const NamedCharacter& b) {
                                 return a.code < b.code;
                             }));

}  // namespace

QString characterName(char32_t code) {
    const auto* found =
        std::lower_bound(std::begin(kNames), std::end(kNames), code,
                         [](const NamedCharacter& named, char32_t c) { return named.code < c; });
    // The search gives the first entry not below the code, which may be another character: 0x2065
    // lands on 0x2066 and gets no name. The end test comes first because a code above 0xFEFF has
    // no entry to read.
    if (found == std::end(kNames) || found->code != code) return {};
    return QString::fromLatin1(found->name);
}

QString codePointLabel(char32_t code) {
    // Four digits is a minimum: 0xA0 gives "U+00A0", 0x1F600 gives "U+1F600". Upper-casing happens
    // before the name is added, which keeps its own case.
    const QString point =
        QStringLiteral("U+%1").arg(static_cast<uint>(code), 4, 16, QLatin1Char('0')).toUpper();
    const QString name = characterName(code);
    return name.isEmpty() ? point : point + QLatin1Char(' ') + name;
}

}  // namespace tavlo
