/*
 * Passes each character through OpenCC on its own and keeps only results that are a single,
 * different character, so a character missing from the returned table has no other form here.
 */
#include "traditional_forms.h"

#include <opencc/opencc.h>

#include <QFile>

#include <memory>
#include <stdexcept>

namespace tavlo::mkfont {

QHash<char32_t, char32_t> traditionalFormsOf(const QList<char32_t>& characters,
                                             const QString& config) {
    const opencc_t converter = opencc_open(QFile::encodeName(config).constData());
    // opencc_open reports failure as a pointer of all one bits, not as null, so a null test would
    // miss it.
    if (converter == reinterpret_cast<opencc_t>(-1))
        throw std::runtime_error("OpenCC cannot open " + config.toStdString() + ": " +
                                 opencc_error());
    // Closes the converter on return and also when something in the loop throws.
    const std::unique_ptr<void, int (*)(opencc_t)> closing(converter, opencc_close);
    QHash<char32_t, char32_t> forms;
    for (char32_t ch : characters) {
        const QByteArray in = QString::fromUcs4(&ch, 1).toUtf8();
        char* out = opencc_convert_utf8(converter, in.constData(), static_cast<size_t>(in.size()));
        // A failed conversion drops this character alone.
        if (!out) continue;
        const std::u32string converted = QString::fromUtf8(out).toStdU32String();
        opencc_convert_utf8_free(out);
        // One character in, one out: anything else is not a form of this character.
        if (converted.size() == 1 && converted.front() != ch) forms.insert(ch, converted.front());
    }
    return forms;
}

}  // namespace tavlo::mkfont
