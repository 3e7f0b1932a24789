#include "text/reading_score.h"

#include "glyph/code_page.h"
#include "text/common_hanzi.h"
#include "text/legacy_codecs.h"

#include <QChar>
#include <QList>

#include <bitset>

namespace tavlo {

namespace {

// The unified ideographs of the Basic Multilingual Plane, where every common hanzi lies.
constexpr char32_t kIdeographsFirst = 0x4E00;
constexpr char32_t kIdeographsEnd = 0xA000;
using IdeographSet = std::bitset<kIdeographsEnd - kIdeographsFirst>;

// The characters of a code page's double-byte block: leads [leadFirst, leadLast], trails from
// the two trail ranges, up to the last code `last`.
QByteArray blockBytes(int leadFirst, int leadLast, bool lowTrails, int last) {
    QByteArray bytes;
    for (int lead = leadFirst; lead <= leadLast; ++lead) {
        for (int trail = 0x40; trail <= 0xFE; ++trail) {
            const bool low = trail <= 0x7E;
            if (!low && trail < 0xA1) continue;
            if (low && !lowTrails) continue;
            if (lead * 256 + trail > last) break;
            bytes.append(static_cast<char>(lead));
            bytes.append(static_cast<char>(trail));
        }
    }
    return bytes;
}

IdeographSet ideographsOf(const QString& characters) {
    IdeographSet set;
    for (const QChar c : characters) {
        const char32_t u = c.unicode();
        if (u >= kIdeographsFirst && u < kIdeographsEnd) set.set(u - kIdeographsFirst);
    }
    return set;
}

// GB2312 level 1 is GBK's B0A1..D7F9; Big5 level 1 is A440..C67E. Both are read through the
// converters, so the sets hold exactly the characters the readings give.
const IdeographSet& simplifiedCommon() {
    static const IdeographSet set =
        ideographsOf(fromCodePage(blockBytes(0xB0, 0xD7, false, 0xD7F9)));
    return set;
}

const IdeographSet& traditionalCommon() {
    static const IdeographSet set =
        ideographsOf(decodeStrictly(LegacyCodec::Big5, blockBytes(0xA4, 0xC6, true, 0xC67E))
                         .value_or(QString()));
    return set;
}

const IdeographSet& simplifiedFrequent() {
    static const IdeographSet set = ideographsOf(QString::fromUtf16(kFrequentSimplified));
    return set;
}

const IdeographSet& traditionalFrequent() {
    static const IdeographSet set = ideographsOf(QString::fromUtf16(kFrequentTraditional));
    return set;
}

// All of GB2312 (levels 1 and 2, B0A1..F7FE): the hanzi mainland texts are written with. A GBK
// reading that gives a hanzi outside it (GBK's additions, most of them rare or traditional) is
// most likely the reading of other bytes.
const IdeographSet& gb2312() {
    static const IdeographSet set =
        ideographsOf(fromCodePage(blockBytes(0xB0, 0xF7, false, 0xF7FE)));
    return set;
}

// Whether the character is in the simplified set, the traditional one, or either, as the
// reading asks.
bool inSets(char32_t c, CommonHanzi common, const IdeographSet& simplified,
            const IdeographSet& traditional) {
    if (c < kIdeographsFirst || c >= kIdeographsEnd) return false;
    const size_t at = c - kIdeographsFirst;
    switch (common) {
        case CommonHanzi::Simplified:
            return simplified.test(at);
        case CommonHanzi::Traditional:
            return traditional.test(at);
        case CommonHanzi::Both:
            return simplified.test(at) || traditional.test(at);
    }
    return false;
}

bool isFrequentHanzi(char32_t c, CommonHanzi common) {
    return inSets(c, common, simplifiedFrequent(), traditionalFrequent());
}

bool isCommonHanzi(char32_t c, CommonHanzi common) {
    return inSets(c, common, simplifiedCommon(), traditionalCommon());
}

bool isSignPunctuation(char32_t c) {
    if (c >= 0x3000 && c <= 0x303F) return true;  // CJK symbols and punctuation
    if (c >= 0xFF01 && c <= 0xFF5E) return true;  // full-width ASCII
    if (c >= 0xFFE0 && c <= 0xFFE6) return true;  // full-width ¢ £ ¬ ￣ ¦ ¥ ₩
    if (c >= 0x2010 && c <= 0x2027) return true;  // dashes, quotes, ellipsis
    if (c >= 0x2190 && c <= 0x2193) return true;  // arrows
    if (c >= 0x25A0 && c <= 0x25CF) return true;  // ■ □ ▲ △ ◆ ◇ ○ ◎ ●
    switch (c) {
        case 0x2030:  // ‰
        case 0x203B:  // ※
        case 0x2103:  // ℃
        case 0x2116:  // №
        case 0x2605:  // ★
        case 0x2606:  // ☆
            return true;
        default:
            return false;
    }
}

bool isIdeograph(char32_t c) {
    return (c >= 0x3400 && c <= 0x4DBF) || (c >= kIdeographsFirst && c < kIdeographsEnd) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0x20000 && c <= 0x3FFFF);
}

bool isPictograph(char32_t c) {
    return (c >= 0x1F300 && c <= 0x1FAFF) || (c >= 0x2600 && c <= 0x27BF);
}

bool isAsciiLetter(char32_t c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// ASCII in a sign text is words, numbers, prices and times. The symbols programmers use, a
// capital straight after a small letter, a letter straight after a digit and a letter glued to a
// preceding colon, comma or bracket are rare there, and common where the bytes of hanzi in UTF-16
// are read as ASCII (祝大 is "]y'Y", 手机 "Kb:g"): they weigh half.
double asciiWeight(char32_t c, char32_t before) {
    if (c == '\t' || c == '\n' || c == '\r') return 1;
    static const QByteArray rare("[]\\^`{}|~_<>=*");
    if (rare.contains(static_cast<char>(c))) return 0.5;
    if (c >= 'A' && c <= 'Z' && before >= 'a' && before <= 'z') return 0.5;
    if (isAsciiLetter(c) && before >= '0' && before <= '9') return 0.5;
    static const QByteArray gluing(":;,!?)]}");
    if (isAsciiLetter(c) && before < 0x80 && gluing.contains(static_cast<char>(before))) return 0.5;
    return 1;
}

// ¥ ° · × are sign characters too, but their UTF-8 bytes are also GBK's 楼 (C2 A5), 路 (C2 B7)
// and others: alone they decide nothing.
bool isLatin1SignSymbol(char32_t c) {
    return c == 0x00A5 || c == 0x00B0 || c == 0x00B7 || c == 0x00D7;
}

double weightOf(char32_t c, char32_t before, CommonHanzi common) {
    if ((c >= 0x20 && c <= 0x7E) || c == '\t' || c == '\n' || c == '\r')
        return asciiWeight(c, before);
    if (isSignPunctuation(c) || isFrequentHanzi(c, common)) return 1;
    if (isCommonHanzi(c, common)) return 0.6;
    if (isPictograph(c) || isLatin1SignSymbol(c)) return 0.5;
    if (common == CommonHanzi::Simplified && c >= kIdeographsFirst && c < kIdeographsEnd &&
        !gb2312().test(c - kIdeographsFirst)) {
        return 0.05;
    }
    if (isIdeograph(c)) return 0.25;
    switch (QChar::category(c)) {
        case QChar::Other_Control:
        case QChar::Other_PrivateUse:
        case QChar::Other_NotAssigned:
        case QChar::Other_Surrogate:
            return 0;
        default:
            break;
    }
    if (c == 0xFFFD) return 0;
    return 0.1;
}

}  // namespace

double readingScore(const QString& text, CommonHanzi common) {
    // Line ends are the same bytes in every reading but UTF-16's: they are not counted, so that
    // a short text's score does not depend on whether its file ends with one.
    double sum = 0;
    int counted = 0;
    char32_t before = 0;
    for (const uint c : text.toUcs4()) {
        if (c != '\r' && c != '\n') {
            sum += weightOf(c, before, common);
            ++counted;
        }
        before = c;
    }
    return counted == 0 ? 1 : sum / counted;
}

}  // namespace tavlo
