#pragma once

#include <QChar>
#include <QString>
#include <QStringView>

#include <string>

namespace tavlo {

// A text as the sign counts it: one character per code point, a surrogate pair one character.
// A surrogate half without its partner is not a character of any font or code page; it is taken
// as U+FFFD, the replacement character, by every path alike (the download sends it, the preview
// draws it, the pre-flight judges it), so that what is shown and judged is what is sent.
struct TextCharacter {
    qsizetype at = 0;  // index of its first UTF-16 unit
    int units = 1;     // UTF-16 units it takes: 2 for a pair, else 1
    char32_t code = 0;
};

constexpr char32_t kReplacementCharacter = 0xFFFD;

// The character that starts at UTF-16 index `i` of `text` (0 <= i < text.size()).
inline TextCharacter characterAt(QStringView text, qsizetype i) {
    const QChar unit = text.at(i);
    if (unit.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
        return {i, 2, QChar::surrogateToUcs4(unit, text.at(i + 1))};
    if (unit.isSurrogate()) return {i, 1, kReplacementCharacter};
    return {i, 1, unit.unicode()};
}

// The characters of a text in order, for a range-for loop:
//   for (const TextCharacter& c : TextCharacters(text)) ...
class TextCharacters {
  public:
    explicit TextCharacters(QStringView text) : text_(text) {}

    class iterator {
      public:
        iterator(QStringView text, qsizetype i) : text_(text), i_(i) {}
        TextCharacter operator*() const { return characterAt(text_, i_); }
        iterator& operator++() {
            i_ += characterAt(text_, i_).units;
            return *this;
        }
        bool operator==(const iterator& other) const { return i_ == other.i_; }

      private:
        QStringView text_;
        qsizetype i_;
    };
    iterator begin() const { return {text_, 0}; }
    iterator end() const { return {text_, text_.size()}; }

  private:
    QStringView text_;
};

// The code points of a text, one per character.
inline std::u32string codePointsOf(QStringView text) {
    std::u32string out;
    out.reserve(static_cast<std::size_t>(text.size()));
    for (const TextCharacter c : TextCharacters(text)) out.push_back(c.code);
    return out;
}

// How many UTF-16 units the first `characters` characters of `text` take.
inline qsizetype unitsOfCharacters(QStringView text, int characters) {
    qsizetype i = 0;
    for (int c = 0; c < characters && i < text.size(); ++c) i += characterAt(text, i).units;
    return i;
}

}  // namespace tavlo
