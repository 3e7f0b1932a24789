#pragma once

#include "text/text_encoding.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace tavlo {

// Texts for the sign as plain text files: read by the rule of text_encoding.h, with the line
// rules of text_box.h; written with CR LF line ends in the encoding the file was read in, and a
// new text in GBK.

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

// A file's bytes read as a text: DecodedText with the text as the text box is given it.
DecodedText textReadFromFileBytes(const QByteArray& bytes,
                                  TextEncoding encoding = TextEncoding::Auto);

// The bytes saving writes: the text followed by CR LF, in GBK unless another encoding is named.
// In GBK a character it cannot hold becomes "?" (charactersSavingLoses names them first); in
// another encoding that cannot hold the text there are no bytes (planSave chooses another).
std::optional<QByteArray> fileBytesForText(const QString& text, const FileEncoding& encoding = {});

// The distinct characters of the text that a saved GBK file would not give back as themselves,
// in the order they first appear: characters GBK cannot hold (saved as "?"), characters the
// conversion drops (U+FEFF), and a start that would read back as a byte-order mark.
QString charactersSavingLoses(const QString& text);

// How a save writes a text that was read in `wanted` (GBK for a new text). GBK may lose
// characters, which are named. Any other encoding is kept where the saved file gives the text
// back as itself; where it would not (Big5 lacks a character, or the unmarked bytes would read
// as another encoding) the file is written as UTF-8 with a byte-order mark, or with the mark
// added, and `changed` says so.
struct SavePlan {
    FileEncoding encoding;
    QString lost;
    bool changed = false;
};
SavePlan planSave(const QString& text, const FileEncoding& wanted);

struct TextFileResult {
    bool ok = false;
    QString text;  // when reading
    // What the file was read as, and another reading that was close (text_encoding.h).
    FileEncoding encoding;
    std::optional<FileEncoding> closeRival;
    // Why it failed, in Chinese and in English (the OS's own words in both when it is the OS's).
    QString whyChinese;
    QString whyEnglish;
};

// Reads a text file. Only a regular file of at most kMaxTextFileBytes is read: a folder, a
// device or a pipe is refused without being opened, a larger file before it is read.
TextFileResult readTextFile(const QString& path, TextEncoding encoding = TextEncoding::Auto);

// Reads a text file strictly as `encoding` (the close rival of a read, say): its mark, if it
// has one, is taken off; bytes not valid in it are refused.
TextFileResult readTextFileAs(const QString& path, const FileEncoding& encoding);

// "无法打开文件 …：why\r\nThe file … could not be read: why", for a read that failed.
QString readFailureMessage(const QString& path, const TextFileResult& read);

// What the user is told of a read: which encoding it was when that is not GBK, or when another
// reading was close (then that one too). Empty for a plain GBK read. A Chinese line, CR LF, an
// English line.
QString readingNotice(const QString& path, const TextFileResult& read);

// What the user is told of a save that did not write GBK: the encoding kept, or the one taken
// instead. Empty for a GBK save.
QString savingNotice(const QString& path, const SavePlan& plan, const FileEncoding& wanted);

// Writes to a temporary file beside the target and replaces the target only once everything was
// written and flushed (common/checked_save.h), so a failed save, a full disk among them, leaves
// the old file byte for byte as it was and no temporary file behind.
TextFileResult writeTextFile(const QString& path, const QString& text,
                             const FileEncoding& encoding = {});

}  // namespace tavlo
