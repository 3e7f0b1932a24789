#pragma once

#include "glyph_design.h"

#include <QByteArray>
#include <QHash>
#include <QString>

namespace tavlo::mkfont {

// The designs the four font files are drawn in.
struct FontDesigns {
    const GlyphDesign& ascii;        // asc16: single-byte codes, 8 x 16
    const GlyphDesign& song;         // HZK16.GBK: 宋体, all three double-byte blocks
    const GlyphDesign& hei;          // HZK16s: 黑体, block A
    const GlyphDesign& traditional;  // FS16: 繁体, block A, each character in its traditional form
    const QHash<char32_t, char32_t>& traditionalForms;
};

// The bytes of the four files, each in the record order the font-file glyph source reads.
struct FontFileImages {
    QByteArray asc16;     // 256 x 16
    QByteArray hzk16Gbk;  // 23940 x 32
    QByteArray hzk16s;    // 8836 x 32
    QByteArray fs16;      // 8836 x 32
};

// The character a GBK code stands for, or nothing for a code without one (a lead byte alone,
// a control code, an unassigned or user-defined code). `bytes` is one or two bytes.
std::optional<char32_t> characterOfCode(const QByteArray& bytes);

// Every record drawn from its design; a code without a character or without a glyph in the
// design stays a blank record (all zero).
FontFileImages buildFontFiles(const FontDesigns& designs);

// Writes asc16, HZK16.GBK, HZK16s and FS16 into `folder` (each replaced whole or not at all).
// Throws std::runtime_error when a file cannot be written.
void writeFontFiles(const QString& folder, const FontFileImages& images);

}  // namespace tavlo::mkfont
