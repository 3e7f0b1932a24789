#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace tavlo {

class CommonDialog;
class MessageSink;
class Questions;

// The click of `open`: asks for a file and puts its text into the text box. A cancelled dialog
// changes nothing; a file that cannot be read is reported and changes nothing.
void openTextFileCommand(QWidget* parent, CommonDialog& dialog, MessageSink& messages,
                         const std::function<void(const QString&)>& setText);

// The click of `save`: asks for a name and writes the text. Characters that GBK cannot hold are
// named first and the user may cancel; a failed write is reported and keeps the old file.
void saveTextFileCommand(QWidget* parent, CommonDialog& dialog, MessageSink& messages,
                         Questions& questions, const QString& text);

}  // namespace tavlo
