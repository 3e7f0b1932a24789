// The font-file reader over font files of any content and length: every character's record is
// read without a crash, however short or odd the files.
#include "glyph/font_file_glyph_source.h"
#include "glyph/font_record.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdint>

using namespace tavlo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static QTemporaryDir folder;
    if (size < 4) return 0;
    // The first bytes pick the characters; the rest is every font file's content, each a
    // different length.
    const QByteArray content(reinterpret_cast<const char*>(data) + 4,
                             static_cast<qsizetype>(size - 4));
    int part = 0;
    for (FontFile file : {FontFile::Asc16, FontFile::Hzk16Gbk, FontFile::Hzk16s, FontFile::Fs16}) {
        QFile out(folder.filePath(fontFileName(file)));
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
        out.write(content.left(content.size() * (4 - part++) / 4));
    }
    FontFileGlyphSource source(folder.path(), [style = data[0] % 4] { return style; });
    for (int code : {static_cast<int>(data[1]), -0x10000 + (data[2] << 8 | data[3]),
                     -0x10000 + 0xB0A1, -0x10000 + 0x8140, -0x10000 + 0xFEFE, 63, 0}) {
        source.loadword(code);
        if (const auto record = fontRecordFor(code, data[0] % 4)) (void)record->index;
    }
    return 0;
}
