#pragma once

#include "common/sign_geometry.h"
#include "glyph/cell_encoding.h"
#include "glyph/code_page.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace tavlo {

class DownloadText;
class GlyphSource;

// The sign's glyph store (kSignGeometry): cells from 0x0100 on, the last one ending at 0xFFFF or
// before.
constexpr int kFirstGlyphAddress = kSignGeometry.firstGlyphAddress;
constexpr int kStoreBytes = kSignGeometry.storeBytes();  // 65 280
constexpr int kMaxDownloadCharacters = 32767;
// Whether a cell of `bytes` stored at `address` ends inside the store.
constexpr bool fitsInStore(int address, int bytes) {
    return kSignGeometry.fitsInStore(address, bytes);
}

// The most bytes one stored cell carries: a full cell of a model up to 32 dots square. A model
// with larger cells needs this raised (cellList refuses such a model).
constexpr int kLargestCellBytes = 32 * SignGeometry::columnBytesFor(32);
constexpr bool cellsFitStoredGlyph(const SignGeometry& geometry) {
    return geometry.fullCellBytes() <= kLargestCellBytes &&
           geometry.halfCellBytes() <= kLargestCellBytes &&
           2 * geometry.halfCellWidth == geometry.fullCellWidth;
}
static_assert(cellsFitStoredGlyph(kSignGeometry));

enum class CellKind { Full, Half, DigitPair };

// One cell of a text as a download stores it: which characters it carries and where it lies, on
// the sign model `geometry` (a value that lives as long as the program: kSignGeometry or another
// constant).
struct TextCell {
    CellKind kind = CellKind::Half;
    int first = 0;       // 0-based index of its first character in the text
    int characters = 1;  // 1, or 2 for a pair of digits
    int address = kFirstGlyphAddress;
    const SignGeometry* geometry = &kSignGeometry;

    int bytes() const {
        return kind == CellKind::Half ? geometry->halfCellBytes() : geometry->fullCellBytes();
    }
    int widthDots() const {
        return kind == CellKind::Half ? geometry->halfCellWidth : geometry->fullCellWidth;
    }
    int heightDots() const { return geometry->cellHeight; }
    bool operator==(const TextCell&) const = default;
};

// The glyph bytes a cell stores, as the sign keeps them (0 = lit): the first `size` bytes, a
// half or a full cell of the model's (16 or 32 for the sign there is); `height` the model's
// cell height, for reading the dots back. A glyph made by storedGlyph is dark (0xFF) past `size`.
struct StoredGlyph {
    std::array<std::uint8_t, kLargestCellBytes> bytes{};
    int size = 0;
    int height = kSignGeometry.cellHeight;

    // Whether the glyph is exactly `cell`, a cell's column bytes.
    template <std::size_t N>
    bool holds(const std::array<std::uint8_t, N>& cell) const {
        return size == static_cast<int>(N) && std::equal(cell.begin(), cell.end(), bytes.begin());
    }
};

// The cell that starts at 0-based `index` and is stored at `address`, by the glyph source's class
// rule and the digit option (a digit followed by a digit shares a full cell with it).
TextCell cellAt(const DownloadText& text, int index, int count, const GlyphSource& glyphs,
                bool digitPairs, int address, const SignGeometry& geometry = kSignGeometry);

// The cells of a whole text that fit in the store, in order. `fitting` counts the characters
// they carry: when it is less than `count`, the character at that 0-based index is the first
// one a download cannot store, and the download refuses the text there.
struct CellList {
    std::vector<TextCell> cells;
    int count = 0;
    int fitting = 0;
    const SignGeometry* geometry = &kSignGeometry;
    bool fits() const { return fitting == count; }
};
// `geometry` lives as long as the program (see TextCell).
CellList cellList(const DownloadText& text, int count, const GlyphSource& glyphs, bool digitPairs,
                  const SignGeometry& geometry = kSignGeometry);

// The bytes the download stores for `cell`, drawn or read by `glyphs` now; passes on what the
// glyph source throws. A digit pair holds its first digit in columns 0..7 and the second (or all
// dark dots) in columns 8..15.
StoredGlyph cellGlyph(const TextCell& cell, const DownloadText& text, GlyphSource& glyphs);

// The same over any source of column bytes of the cell's model: `glyphs.fullCell(ch, code)` and
// `glyphs.halfCell(ch, code)` give a character's full and half cell; `second` is the second digit
// of a pair (read only when the cell carries two characters).
template <typename Glyphs>
StoredGlyph storedGlyph(const TextCell& cell, char32_t first, char32_t second, Glyphs& glyphs) {
    StoredGlyph out;
    out.bytes.fill(0xFF);
    out.size = cell.bytes();
    out.height = cell.heightDots();
    const auto copyInto = [&out](const auto& glyph, std::size_t at) {
        std::copy(glyph.begin(), glyph.end(), out.bytes.begin() + static_cast<std::ptrdiff_t>(at));
    };
    switch (cell.kind) {
        case CellKind::Full:
            copyInto(glyphs.fullCell(first, ansiCode(first)), 0);
            break;
        case CellKind::Half:
            copyInto(glyphs.halfCell(first, ansiCode(first)), 0);
            break;
        case CellKind::DigitPair: {
            copyInto(glyphs.halfCell(first, ansiCode(first)), 0);
            if (cell.characters == 2)
                copyInto(glyphs.halfCell(second, ansiCode(second)),
                         static_cast<std::size_t>(out.size / 2));
            break;
        }
    }
    return out;
}

// Dot (row, column) of a stored glyph: a 0 bit is a lit dot.
inline bool storedDotLit(const StoredGlyph& glyph, int row, int column) {
    return columnDotLit(
        std::span<const std::uint8_t>(glyph.bytes.data(), static_cast<std::size_t>(glyph.size)),
        row, column, glyph.height);
}

}  // namespace tavlo
