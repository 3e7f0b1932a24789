#pragma once

#include <QString>

namespace tavlo {

// The text box and the download count a text differently: a CR LF pair is one position of the
// box and two characters of the download; a character outside the BMP is two positions (its
// UTF-16 units) and one character. These map one count onto the other.

// The text box position of the download's character `index` of `text`.
int textBoxPosition(const QString& text, int index);
// The other way: the download's character index at text box position `position`.
int textIndexAt(const QString& text, int position);
// The UTF-16 length of the first `characters` characters (code points) of `text`.
int utf16Length(const QString& text, int characters);

}  // namespace tavlo
