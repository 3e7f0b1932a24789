#pragma once

namespace tavlo {

// Points the font names of the font list that this system lacks (黑体, 宋体, 楷体, Arial, ...) at
// installed fonts of the same style. Every program that draws glyphs, and every test, calls it
// once after its application object exists; calling it again changes nothing.
void installFontSubstitutes();

}  // namespace tavlo
