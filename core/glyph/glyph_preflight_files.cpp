/*
 * Checks a text against the bitmap font files and gives at most one flag per character, in text
 * order. Each character passes a chain of tests that stops at the first one it fails: GBK, the
 * place of its record, the state of the file, the file's content, then the dots of the record. A
 * file is loaded when a character first needs it and kept until the call ends, so the next call
 * reads it afresh.
 */
#include "glyph/font_file_probe.h"
#include "glyph/font_record.h"
#include "glyph/glyph_preflight.h"
#include "glyph/glyph_preflight_text.h"

#include <QDir>
#include <QFile>
#include <QHash>

#include <algorithm>

namespace tavlo {

namespace {

// One font file as the check sees it: read once, whole, when it is a regular file.
struct CheckedFile {
    FontFileStatus status;
    QByteArray bytes;
    QString failure;  // why a regular file could not be read
};

CheckedFile checkFile(const QString& path) {
    CheckedFile checked{probeFontFile(path), {}, {}};
    // For the other states bytes and failure stay empty, so the status has to be looked at before
    // them.
    if (checked.status.state != FontFileState::Regular) return checked;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        checked.failure = file.errorString();
        return checked;
    }
    checked.bytes = file.readAll();
    return checked;
}

}  // namespace

QList<FlaggedCharacter> checkFontFileGlyphs(const QString& text, const QString& folder,
                                            int styleIndex) {
    QHash<FontFile, CheckedFile> files;
    QList<FlaggedCharacter> flags;
    preflight::forEachCheckedCharacter(text, [&](int position, const QString& character,
                                                 char32_t code) {
        // A blank or invisible character GBK lacks is sent as a question mark like any other.
        if (!preflight::gbkHolds(code)) {
            flags.append({position, character, GlyphFlag::NotInCodePage, {}, {}});
            return;
        }
        const std::optional<FontRecord> record =
            fontRecordFor(ansiCode(character.front()), styleIndex);
        // This happens for a block A character when the style index lies outside 0 to 2.
        if (!record) {
            flags.append({position, character, GlyphFlag::EmptyRecord, {}, {}});
            return;
        }
        auto file = files.find(record->file);
        const QString name = fontFileName(record->file);
        if (file == files.end())
            file = files.insert(record->file, checkFile(QDir(folder).filePath(name)));
        switch (file->status.state) {
            case FontFileState::Missing:
                flags.append({position, character, GlyphFlag::FontFileMissing, name, {}});
                return;
            case FontFileState::NotRegular:
            case FontFileState::Unreachable:
                flags.append(
                    {position, character, GlyphFlag::FontFileUnreadable, name, file->status.why});
                return;
            case FontFileState::Regular:
                break;
        }
        if (!file->failure.isEmpty()) {
            flags.append({position, character, GlyphFlag::FontFileUnreadable, name, file->failure});
            return;
        }
        // Tested before the record is cut out: all_of is true for no bytes, so an empty file would
        // otherwise be reported as a blank record.
        if (file->bytes.isEmpty()) {
            flags.append({position, character, GlyphFlag::FontFileEmpty, name, {}});
            return;
        }
        const qsizetype size = fontRecordSize(record->file);
        // The letter A has code 65, so its 16 bytes in asc16 start at 65 * 16 = 1040. Past the end
        // of the file mid gives no bytes, and such a record counts as blank.
        const QByteArray dots = file->bytes.mid(record->index * size, size);
        if (std::all_of(dots.cbegin(), dots.cend(), [](char b) { return b == 0; }))
            flags.append({position, character, GlyphFlag::EmptyRecord, {}, {}});
    });
    return flags;
}

}  // namespace tavlo
