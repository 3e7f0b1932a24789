#pragma once

#include "text/text_encoding.h"

#include <QString>

#include <functional>

class QWidget;

namespace tavlo {

class CommonDialog;
class MessageSink;
class Questions;

// The text file at `path` (already chosen) into the text box, as the click of `open` does.
void openTextFileAt(QWidget* parent, const QString& path, MessageSink& messages,
                    Questions& questions,
                    const std::function<void(const QString&, const FileEncoding&)>& setText);
// The text to `path` (already chosen), as the click of `save` does. True when it was written.
bool saveTextFileAt(QWidget* parent, const QString& path, MessageSink& messages,
                    Questions& questions, const QString& text, FileEncoding& encoding);
// The message for a file that could not be written: the old one is unchanged.
QString saveFailureMessage(const QString& path, const QString& whyChinese,
                           const QString& whyEnglish);

// The click of `open`: asks for a file and puts its text into the text box. A cancelled dialog
// changes nothing; a file that cannot be read is reported and changes nothing. A file not read
// as GBK is named with its encoding; when another reading was close, the user may take that one
// instead. `setText` gets the text and the encoding it was read in, which the next save keeps.
void openTextFileCommand(QWidget* parent, CommonDialog& dialog, MessageSink& messages,
                         Questions& questions,
                         const std::function<void(const QString&, const FileEncoding&)>& setText);

// The click of `save`: asks for a name and writes the text in `encoding`, the encoding of the
// file it came from (GBK for a new text), and sets `encoding` to what was written. Characters
// that GBK cannot hold are named first and the user may cancel; an encoding that cannot keep the
// text is replaced by UTF-8 with its mark, and a save in anything but GBK says what it wrote; a
// failed write is reported and keeps the old file.
void saveTextFileCommand(QWidget* parent, CommonDialog& dialog, MessageSink& messages,
                         Questions& questions, const QString& text, FileEncoding& encoding);

}  // namespace tavlo
