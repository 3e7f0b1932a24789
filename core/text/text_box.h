#pragma once

#include <QString>

namespace tavlo {

// The line rules of sign texts, in one place for the windows and the CLI.
//
// A text as the sign and the files see it ("the text") has CR LF for every line break of the
// text box; a LF alone that came from a file is a character of its line and stays a LF. The text
// box (a QPlainTextEdit) holds a CR LF as a paragraph end (U+2029) and a LF alone as a line
// separator (U+2028), so that both come back unchanged.

// The text of a file's decoded characters: its lines joined by CR LF. A line ends at CR LF or at a
// CR alone; a LF alone stays part of its line; a line end at the very end adds no line.
QString textFromFileLines(const QString& decoded);

// What the text box is given for a text, and the text it gives back for what it holds.
QString textBoxContentFor(const QString& text);
QString textFromTextBoxContent(const QString& content);

// The text as it is once the text box holds it: what the window sends after being given `text`.
// A CR alone and the characters the box takes as paragraph ends (U+2029, U+FDD0, U+FDD1) become
// CR LF, U+2028 becomes LF; everything else is kept.
QString asTheTextBoxHoldsIt(const QString& text);

}  // namespace tavlo
