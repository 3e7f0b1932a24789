#pragma once

#include "text/text_encoding.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace tavlo {

// Texts for the sign as plain text files: written in GBK with CR LF line ends; read by the rule
// of text_encoding.h, with the line rules of text_box.h.

// The largest file read as a text: 128 KiB. The sign's store holds at most 4080 characters and a
// download takes at most 32767; at 4 bytes a character (the most any encoding read takes) and a
// byte-order mark, even the longest text a download could take fits, and the longest sign text
// fits eight times over. A larger file is plainly no sign text (a log, a binary, a disk image):
// it is refused before it is read. The bound also keeps the text box usable: Qt lays out a line
// in time that grows with its script runs, and the worst line of 128 KiB (Latin and hanzi
// alternating) opens in a few tenths of a second, where 1 MB would take seconds.
constexpr qint64 kMaxTextFileBytes = 128 * 1024;

// The text a file's bytes give the text box, or nothing when they are not text in `encoding`.
std::optional<QString> textFromFileBytes(const QByteArray& bytes,
                                         TextEncoding encoding = TextEncoding::Auto);

// The bytes saving writes: the text in GBK followed by CR LF.
QByteArray fileBytesForText(const QString& text);

// The distinct characters of the text that a saved file would not give back as themselves, in
// the order they first appear: characters GBK cannot hold (saved as "?"), characters the
// conversion drops (U+FEFF), and a start that would read back as a byte-order mark.
QString charactersSavingLoses(const QString& text);

struct TextFileResult {
    bool ok = false;
    QString text;  // when reading
    // Why it failed, in Chinese and in English (the OS's own words in both when it is the OS's).
    QString whyChinese;
    QString whyEnglish;
};

// Reads a text file. Only a regular file of at most kMaxTextFileBytes is read: a folder, a
// device or a pipe is refused without being opened, a larger file before it is read.
TextFileResult readTextFile(const QString& path, TextEncoding encoding = TextEncoding::Auto);

// Writes to a temporary file beside the target and replaces the target only once everything was
// written, so a failed save leaves the old file as it was.
TextFileResult writeTextFile(const QString& path, const QString& text);

}  // namespace tavlo
