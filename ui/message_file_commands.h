#pragma once

#include "message/message_file.h"

#include <QString>

#include <optional>

namespace tavlo {

class MessageSink;
class SharedForm;

// What the open and save commands read or write: a plain text file or a message file.
enum class FileKind { Text, Message };

// The typed extension decides (.tavlo or .txt, any case); a name with neither goes by the
// filter chosen in the dialog.
FileKind fileKindFor(const QString& path, const QString& chosenFilter);
// The name a save writes to: a message saved under a name without an extension gets .tavlo,
// so that the dialog's message filter finds it again.
QString savePathFor(const QString& path, FileKind kind);

// Said after a message's text was saved as a plain text file.
QString lookNotKeptNotice();

// Opening a message file into `form`: the text box and every control the message names (the
// edition's own through SharedForm::takeMessageLook), never the port; a message that names
// signs says that the window keeps its port. A refused file is reported and changes nothing.
// On success `opened` becomes the message, whose other fields a later save keeps.
bool openMessageCommand(SharedForm& form, const QString& path, MessageSink& messages,
                        std::optional<MessageFile>& opened);

// Saving the window as a message to `path`: the message opened last with this edition's fields
// replaced by the window's controls, written whole or not at all. Controls that cannot be saved
// (a size or offset that is not a number, a text too long for the store) are reported and
// nothing is written. On success `opened` becomes what was written.
bool saveMessageCommand(SharedForm& form, const QString& path, MessageSink& messages,
                        std::optional<MessageFile>& opened);

}  // namespace tavlo
