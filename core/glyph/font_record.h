#pragma once

#include <QString>

#include <optional>

namespace tavlo {

// The four bitmap font files of the font-file edition: fixed-size records, no header, record n
// at byte n * record size.
enum class FontFile { Asc16, Hzk16Gbk, Hzk16s, Fs16 };

// The file's name as it lies in the program's folder, case included: "asc16", "HZK16.GBK"...
QString fontFileName(FontFile file);
// 16 bytes (8 x 16 rows) for asc16, 32 bytes (16 x 16 rows) for the others.
int fontRecordSize(FontFile file);

// Which file holds the double-byte glyphs of block A (lead and trail 0xA1..0xFE): the index of
// the style list, 0 宋体, 1 黑体, 2 繁体. Blocks B and C always come from HZK16.GBK.
enum class BlockAStyle { Song = 0, Hei = 1, Traditional = 2 };

struct FontRecord {
    FontFile file;
    int index;
    bool operator==(const FontRecord&) const = default;
};

// True for a double-byte ANSI code (negative) whose glyph depends on the style.
bool isBlockA(int ansiCode);

// Where the glyph of a character with this ANSI code lies. `styleIndex` matters only for block A;
// an index the style list does not offer gives no record (the character stays dark).
std::optional<FontRecord> fontRecordFor(int ansiCode, int styleIndex);

}  // namespace tavlo
