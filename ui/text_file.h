#pragma once

#include <QByteArray>
#include <QString>

namespace tavlo {

// Texts for the sign as plain text files: written in GBK with CR LF line ends, read as GBK or,
// when the file plainly is UTF-8 (what Linux editors write), as UTF-8.

// The text a file's bytes give the text box: its lines joined by CR LF. A line ends at CR LF or
// at a CR alone; a LF alone stays part of its line; a line end at the very end adds no line.
QString textFromFileBytes(const QByteArray& bytes);

// How a file's bytes are decoded: UTF-8 with a byte-order mark, or valid UTF-8 that is not plain
// ASCII; GBK otherwise.
bool looksLikeUtf8(const QByteArray& bytes);

// The bytes saving writes: the text in GBK followed by CR LF.
QByteArray fileBytesForText(const QString& text);

// The distinct characters of the text that GBK cannot hold (saving would turn them into "?"),
// in the order they first appear.
QString charactersGbkLacks(const QString& text);

struct TextFileResult {
    bool ok = false;
    QString text;   // when reading
    QString error;  // why it failed, from the OS
};

// Reads the whole file, however many lines it has.
TextFileResult readTextFile(const QString& path);

// Writes to a temporary file beside the target and replaces the target only once everything was
// written, so a failed save leaves the old file as it was.
TextFileResult writeTextFile(const QString& path, const QString& text);

}  // namespace tavlo
