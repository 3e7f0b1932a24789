#pragma once

#include "common/sign_geometry.h"
#include "glyph/cell_encoding.h"

#include <array>
#include <cstdint>
#include <vector>

namespace tavlo {

class DownloadText;
class GlyphSource;

// The sign's glyph store: cells from 0x0100 on, the last one ending at 0xFFFF or before.
constexpr int kFirstGlyphAddress = kSignGeometry.firstGlyphAddress;
constexpr int kStoreEnd = kSignGeometry.storeEnd;
constexpr int kStoreBytes = kSignGeometry.storeBytes();  // 65 280
constexpr int kMaxDownloadCharacters = 32767;
// Whether a cell of `bytes` stored at `address` ends inside the store.
constexpr bool fitsInStore(int address, int bytes) {
    return kSignGeometry.fitsInStore(address, bytes);
}

enum class CellKind { Full, Half, DigitPair };

// One cell of a text as a download stores it: which characters it carries and where it lies.
struct TextCell {
    CellKind kind = CellKind::Half;
    int first = 0;       // 0-based index of its first character in the text
    int characters = 1;  // 1, or 2 for a pair of digits
    int address = kFirstGlyphAddress;

    int bytes() const {
        return kind == CellKind::Half ? kSignGeometry.halfCellBytes()
                                      : kSignGeometry.fullCellBytes();
    }
    int widthDots() const {
        return kind == CellKind::Half ? kSignGeometry.halfCellWidth : kSignGeometry.fullCellWidth;
    }
    bool operator==(const TextCell&) const = default;
};

// The glyph bytes a cell stores, as the sign keeps them (0 = lit): `size` is 16 or 32.
struct StoredGlyph {
    std::array<std::uint8_t, 32> bytes{};
    int size = 0;
};

// The cell that starts at 0-based `index` and is stored at `address`, by the glyph source's class
// rule and the digit option (a digit followed by a digit shares a full cell with it).
TextCell cellAt(const DownloadText& text, int index, int count, const GlyphSource& glyphs,
                bool digitPairs, int address);

// The cells of a whole text that fit in the store, in order. `fitting` counts the characters
// they carry: when it is less than `count`, the character at that 0-based index is the first
// one a download cannot store, and the download refuses the text there.
struct CellList {
    std::vector<TextCell> cells;
    int count = 0;
    int fitting = 0;
    bool fits() const { return fitting == count; }
};
CellList cellList(const DownloadText& text, int count, const GlyphSource& glyphs, bool digitPairs);

// The bytes the download stores for `cell`, drawn or read by `glyphs` now; passes on what the
// glyph source throws. A digit pair holds its first digit in columns 0..7 and the second (or all
// dark dots) in columns 8..15.
StoredGlyph cellGlyph(const TextCell& cell, const DownloadText& text, GlyphSource& glyphs);

// Dot (row, column) of a stored glyph: a 0 bit is a lit dot.
inline bool storedDotLit(const StoredGlyph& glyph, int row, int column) {
    return columnDotLit(
        std::span<const std::uint8_t>(glyph.bytes.data(), static_cast<std::size_t>(glyph.size)),
        row, column);
}

}  // namespace tavlo
