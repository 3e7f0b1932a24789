#include "glyph/font_record.h"

namespace tavlo {

namespace {

constexpr int kBlockBStart = 8836;   // after 94 x 94 block A records
constexpr int kBlockCStart = 11844;  // after 32 x 94 block B records

// A double-byte ANSI code is the signed 16-bit value of lead * 256 + trail.
int leadByte(int ansiCode) {
    return ((ansiCode + 65536) >> 8) & 0xFF;
}
int trailByte(int ansiCode) {
    return (ansiCode + 65536) & 0xFF;
}

}  // namespace

QString fontFileName(FontFile file) {
    switch (file) {
        case FontFile::Asc16:
            return QStringLiteral("asc16");
        case FontFile::Hzk16Gbk:
            return QStringLiteral("HZK16.GBK");
        case FontFile::Hzk16s:
            return QStringLiteral("HZK16s");
        case FontFile::Fs16:
            return QStringLiteral("FS16");
    }
    return {};
}

int fontRecordSize(FontFile file) {
    return file == FontFile::Asc16 ? 16 : 32;
}

bool isBlockA(int ansiCode) {
    return ansiCode < 0 && leadByte(ansiCode) >= 0xA1 && trailByte(ansiCode) >= 0xA1;
}

std::optional<FontRecord> fontRecordFor(int ansiCode, int styleIndex) {
    if (ansiCode >= 0) return FontRecord{FontFile::Asc16, ansiCode};
    const int lead = leadByte(ansiCode);
    const int trail = trailByte(ansiCode);
    if (isBlockA(ansiCode)) {
        const int index = (lead - 0xA1) * 94 + (trail - 0xA1);
        switch (static_cast<BlockAStyle>(styleIndex)) {
            case BlockAStyle::Song:
                return FontRecord{FontFile::Hzk16Gbk, index};
            case BlockAStyle::Hei:
                return FontRecord{FontFile::Hzk16s, index};
            case BlockAStyle::Traditional:
                return FontRecord{FontFile::Fs16, index};
        }
        return std::nullopt;
    }
    if (trail >= 0xA1)
        return FontRecord{FontFile::Hzk16Gbk, kBlockBStart + (lead - 0x81) * 94 + (trail - 0xA1)};
    // Block C has no trail byte 0x7F: the trail bytes from 0x80 on move down by one.
    const int gap = trail >= 0x80 ? 1 : 0;
    return FontRecord{FontFile::Hzk16Gbk, kBlockCStart + (lead - 0x81) * 96 + (trail - 0x40) - gap};
}

}  // namespace tavlo
