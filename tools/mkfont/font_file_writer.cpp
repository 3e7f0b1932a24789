/*
 * Builds the four font files in memory from the glyph designs, then saves them. buildFontFiles()
 * walks the codes, asks characterOfCode() which character each one stands for, and has put() copy
 * the glyph into that code's record. The images start zeroed at full size, so a skipped code
 * leaves its record blank and shifts no other.
 */
#include "font_file_writer.h"

#include "common/checked_save.h"
#include "glyph/code_page.h"
#include "glyph/font_record.h"

#include <QDir>

#include <algorithm>
#include <stdexcept>

namespace tavlo::mkfont {

namespace {

constexpr int kAsciiRecords = 256;
// 126 lead bytes (0x81 to 0xFE) times 190 trail bytes (0x40 to 0xFE without 0x7F).
constexpr int kSongRecords = 23940;
constexpr int kBlockARecords = 8836;

bool isControl(char32_t ch) {
    return ch < 0x20 || (ch >= 0x7F && ch < 0xA0);
}
bool isPrivateUse(char32_t ch) {
    return ch >= 0xE000 && ch <= 0xF8FF;
}

template <typename Rows>
void put(QByteArray& file, int index, const std::optional<Rows>& rows) {
    if (!rows) return;
    const auto& bytes = rows->bytes();
    const qsizetype size = static_cast<qsizetype>(bytes.size());
    // The file never grows: a record must fit whole. With 32-byte records the last index HZK16.GBK
    // accepts is 23939.
    if (index < 0 || (index + 1) * size > file.size())
        throw std::logic_error("record outside its file");
    std::copy(bytes.cbegin(), bytes.cend(), file.begin() + index * size);
}

void save(const QString& folder, FontFile which, const QByteArray& bytes) {
    const QString path = QDir(folder).filePath(fontFileName(which));
    if (const std::optional<SystemErrorText> why = saveWhole(path, bytes)) {
        // The tool speaks English, whatever language the locale gives the system's texts.
        throw std::runtime_error("cannot write " + path.toStdString() + ": " +
                                 why->english.toStdString());
    }
}

}  // namespace

std::optional<char32_t> characterOfCode(const QByteArray& bytes) {
    const QList<uint> decoded = fromCodePage(bytes).toUcs4();
    // Two bytes can also decode to two characters, which is no single glyph.
    if (decoded.size() != 1) return std::nullopt;
    const char32_t ch = decoded.first();
    if (ch == 0xFFFD || isControl(ch) || isPrivateUse(ch)) return std::nullopt;
    // A code that only decodes (the encoder would give other bytes for its character) is not
    // the character's own code.
    if (toCodePage(QString::fromUcs4(&ch, 1)) != bytes) return std::nullopt;
    return ch;
}

FontFileImages buildFontFiles(const FontDesigns& designs) {
    FontFileImages images{QByteArray(kAsciiRecords * 16, '\0'), QByteArray(kSongRecords * 32, '\0'),
                          QByteArray(kBlockARecords * 32, '\0'),
                          QByteArray(kBlockARecords * 32, '\0')};
    // The code itself is the record number: 'A' is 65 and fills bytes 1040 to 1055.
    for (int code = 0; code < kAsciiRecords; ++code) {
        if (const auto ch = characterOfCode(QByteArray(1, static_cast<char>(code))))
            put(images.asc16, code, designs.ascii.half(*ch));
    }
    // Every double-byte GBK code, placed where the glyph source looks for it in each style.
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
        for (int trail = 0x40; trail <= 0xFE; ++trail) {
            if (trail == 0x7F) continue;
            const char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
            const QByteArray bytes(pair, 2);
            const auto ch = characterOfCode(bytes);
            if (!ch) continue;
            // The code as a negative 16-bit number, the form fontRecordFor() and isBlockA() are
            // given here: 0xB0A1 is 45217 - 65536 = -20319.
            const int ansiCode = lead * 256 + trail - 65536;
            put(images.hzk16Gbk, fontRecordFor(ansiCode, int(BlockAStyle::Song))->index,
                designs.song.full(*ch));
            // The two files below hold block A alone; other codes appear only in HZK16.GBK.
            if (!isBlockA(ansiCode)) continue;
            put(images.hzk16s, fontRecordFor(ansiCode, int(BlockAStyle::Hei))->index,
                designs.hei.full(*ch));
            // A traditional form the design has no glyph of falls back to the character itself.
            const char32_t traditional = designs.traditionalForms.value(*ch, *ch);
            // Characters missing from the table map to themselves, and then a second lookup would
            // only repeat the first. If both forms lack a glyph, rows is empty and put() leaves
            // the record blank.
            auto rows = designs.traditional.full(traditional);
            if (!rows && traditional != *ch) rows = designs.traditional.full(*ch);
            put(images.fs16, fontRecordFor(ansiCode, int(BlockAStyle::Traditional))->index, rows);
        }
    }
    return images;
}

void writeFontFiles(const QString& folder, const FontFileImages& images) {
    if (!QDir().mkpath(folder))
        throw std::runtime_error("cannot make folder " + folder.toStdString());
    // Saved one after another, and a failure throws at once: files before it are already replaced,
    // those after it are untouched. A set can therefore be mixed until the next complete run.
    save(folder, FontFile::Asc16, images.asc16);
    save(folder, FontFile::Hzk16Gbk, images.hzk16Gbk);
    save(folder, FontFile::Hzk16s, images.hzk16s);
    save(folder, FontFile::Fs16, images.fs16);
}

}  // namespace tavlo::mkfont
