#pragma once

#include <QString>

namespace tavlo {

// How plausible a reading of a file is as a sign text: the share of its characters that sign
// texts are made of. Strict decoding alone cannot choose: UTF-8 hanzi are valid GBK whenever the
// byte count between ASCII runs is even, and Big5 is valid GBK byte for byte; but a wrong reading
// gives rare hanzi, symbols, kana or private-use characters where the right one gives the common
// hanzi, ASCII and CJK punctuation that shop texts consist of.
//
// Each character weighs
//   1     ASCII text (printable, tab, line ends; half for the oddities of reading_score.cpp), CJK
//   and full-width punctuation, the symbols of
//         price and time signs (￥ ℃ “” … ★ ○ ■ →), and the 1200 most frequent hanzi
//         (common_hanzi.h) in the script of the reading: simplified for GBK and GB18030,
//         traditional for Big5, either for UTF-8 and UTF-16, which carry both;
//   0.6   the other common hanzi of the reading: GB2312's level 1 (3755 simplified) for GBK and
//         GB18030, Big5's level 1 (5401 traditional) for Big5, either for the Unicode ones;
//   0.5   emoji and pictographs (pasted from chats; the pre-flight flags them), ¥ ° · ×;
//   0.25  any other hanzi, but 0.05 for a GBK or GB18030 reading's hanzi outside GB2312;
//   0.1   any other letter or symbol (Latin-1, Greek, Cyrillic, kana, Hangul, box drawing);
//   0     controls (NUL above all), private-use, unassigned characters and U+FFFD.
// The score is the mean weight over the characters but line ends, 1 for a text of none.
enum class CommonHanzi { Simplified, Traditional, Both };

double readingScore(const QString& text, CommonHanzi common);

// Two readings whose scores lie closer than this are close: the file could be either, and the
// user is told which one was read and may take the other. Measured on the generated corpus of
// shop texts (the tests' sign_text_corpus.h, 2400 a encoding), the right reading leads the best
// other one by less than 0.1 in 3 % of GBK texts, 1.4 % of Big5, 0.3 % of UTF-8 and UTF-16 LE
// (all of them two to six characters long), by less than 0.2 in twice as many: 0.1 names the
// truly doubtful files without asking about one GBK file in nine.
constexpr double kCloseReadings = 0.1;

}  // namespace tavlo
