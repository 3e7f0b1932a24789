#pragma once

#include <QChar>
#include <QFont>

namespace tavlo {

// Points the font names of the font list that this system lacks (黑体, 宋体, 楷体, Arial, ...) at
// installed fonts of the same style. Every program that draws glyphs, and every test, calls it
// once after its application object exists; calling it again changes nothing.
void installFontSubstitutes();

// The font that draws `ch` when `font` is asked for. A half-width character of a family this
// system stands in for is drawn with the stand-in's half-width face, whose Latin fits the 8-dot
// half cell; every other character, and every family that is really installed, keeps `font`.
QFont fontForCharacter(const QFont& font, char32_t ch);

}  // namespace tavlo
