#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace tavlo {

// A message file (.tavlo): a sign text with the look it was made with, kept once and sent again
// from either window or a script. A small JSON object with a format name and a version; every
// field but the text is optional, and a program sets only what the file names.
// docs/message_files.md describes it with an example.

inline const QString kMessageFormatName = QStringLiteral("tavlo-message");
// The version this program writes and the newest it reads.
constexpr int kMessageFormatVersion = 1;
// Larger files are refused before they are parsed: a text the store holds, its look and a list of
// signs take a few kilobytes.
constexpr qsizetype kMaxMessageFileBytes = 256 * 1024;
// The most characters a text can have and still fit the sign's store, each in the smallest cell a
// character takes (a half cell, or half of a digit pair's full cell).
int maxMessageCharacters();

inline const QString kGlyphsSystem = QStringLiteral("system");  // installed fonts (Tavlo204)
inline const QString kGlyphsFiles = QStringLiteral("files");    // bitmap font files (Tavlo203)

// Tavlo204's typography controls as numbers; the font name exactly as the font list holds it,
// trailing blanks included.
struct MessageTypography {
    QString font;
    int size = 12;
    int vOffset = 0;
    int hOffset = 0;
    bool operator==(const MessageTypography&) const = default;
};

// One sign a message goes to: a name for people and its port as --port takes it.
struct MessageSign {
    QString name;
    QString port;
    bool operator==(const MessageSign&) const = default;
};

struct MessageFile {
    QString text;     // as the text box gives it: every line break CR LF
    QString glyphs;   // kGlyphsSystem or kGlyphsFiles; empty when not named
    QString savedBy;  // the program that saved it ("Tavlo204", "Tavlo203", "tavlo"); may be empty
    std::optional<MessageTypography> typography;
    std::optional<QString> style;  // Tavlo203's style: 宋体, 黑体 or 繁体
    std::optional<bool> digitPairs;
    std::optional<int> speed;  // one of the sign's speeds (kSignGeometry), 1..99
    std::optional<bool> clockDisplay;
    std::optional<QList<MessageSign>> signs;
    // Fields this version does not know, written back as they came.
    QJsonObject rest;
    bool operator==(const MessageFile&) const = default;
};

// Why a message file is refused: a Chinese part and an English part, each to follow "cannot open
// the message file F:".
struct MessageRefusal {
    QString chinese;
    QString english;
    bool operator==(const MessageRefusal&) const = default;
};

struct MessageRead {
    std::optional<MessageFile> message;  // set when the bytes are a message this program reads
    MessageRefusal refusal;              // why not, otherwise
};

// Reads the bytes of a message file (a UTF-8 byte-order mark is allowed). Refuses a file over
// kMaxMessageFileBytes, malformed JSON (with its line and column), another format, a newer
// version, a field of the wrong type or outside its range, and a text the store cannot hold.
MessageRead parseMessageFile(const QByteArray& bytes);

// The file's bytes: UTF-8 JSON, indented, ending in a line break.
QByteArray formatMessageFile(const MessageFile& message);

// The refusal of a file of `bytes` bytes when that is over kMaxMessageFileBytes.
std::optional<MessageRefusal> fileOverTheBound(qint64 bytes);

// Whether `text` is too long to be kept in a message (the same rule the reader refuses by); the
// refusal to show when it is.
std::optional<MessageRefusal> textPastTheStore(const QString& text);

// The whole message for a refused file: a Chinese line, CR LF, an English line.
QString messageReadFailure(const QString& path, const MessageRefusal& refusal);

}  // namespace tavlo
