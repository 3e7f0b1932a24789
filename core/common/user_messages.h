#pragma once

#include "common/system_error_text.h"

#include <QString>
#include <QStringList>

namespace tavlo {

// The messages more than one window or program shows, each worded once here, so that the window
// and the CLI never tell a user the same thing two ways.

// A message's two lines; joined() gives the Chinese line, CR LF, the English line.
struct MessageLines {
    QString chinese;
    QString english;
    QString joined() const { return chinese + QStringLiteral("\r\n") + english; }
};

// A message of two lines (Chinese, CR LF, English) on one line, as a list, an outcome line or a
// usage error shows it: each line break becomes a space.
QString onOneLine(QString message);

// The system has no GBK conversion: no character has its code and no text file can be read.
MessageLines gbkMissingMessage();

// What a user does who may not open a serial device: join the dialout group, log out and in.
MessageLines dialoutAdvice();

// A font file that is there but cannot be read, with the system's reason.
MessageLines fontFileUnreadableMessage(const QString& file, const SystemErrorText& why);

// The font files a text needs that are missing or empty (each with its state, as listed in each
// language), where they were looked for (empty: the program's own folder, not named) and what
// follows for the download: `sent` true when their characters go out as dark cells, false when
// nothing is sent. `englishHint` follows the English consequence (a CLI's option, say).
MessageLines darkFontFilesMessage(const QStringList& filesChinese, const QStringList& filesEnglish,
                                  const QString& folder, bool sent,
                                  const QString& englishHint = {});

}  // namespace tavlo
