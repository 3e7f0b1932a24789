/*
 * Turns a Unihan variants table into a map from simplified to traditional characters. The reader
 * gets the whole table into memory, through a bzip2 process when the name ends in .bz2, and hands
 * it to the parser, which skips lines it has no use for instead of failing. Only reading and
 * unpacking throw.
 */
#include "traditional_variants.h"

#include <QFile>
#include <QList>
#include <QProcess>

#include <optional>
#include <stdexcept>

namespace tavlo::mkfont {

namespace {

std::optional<char32_t> codePoint(QByteArrayView field) {
    if (!field.startsWith("U+")) return std::nullopt;
    bool ok = false;
    // The whole rest of the field must be a hexadecimal number: "U+56FD" gives 0x56FD, while text
    // after the digits clears ok and the field counts as no character.
    const uint value = field.sliced(2).toByteArray().toUInt(&ok, 16);
    if (!ok || value > 0x10FFFF) return std::nullopt;
    return static_cast<char32_t>(value);
}

QByteArray unpackBzip2(const QString& path) {
    QProcess bzip2;
    // Arguments are passed as a list, never through a shell.
    bzip2.start(QStringLiteral("bzip2"), {QStringLiteral("-dc"), QStringLiteral("--"), path});
    if (!bzip2.waitForStarted())
        throw std::runtime_error("cannot run bzip2 to unpack " + path.toStdString());
    // bzip2 takes its input from the named file, so its standard input is closed at once.
    bzip2.closeWriteChannel();
    QByteArray out;
    while (bzip2.waitForReadyRead(30000)) out += bzip2.readAllStandardOutput();
    bzip2.waitForFinished(30000);
    // Picks up output that arrived during the wait for the end.
    out += bzip2.readAllStandardOutput();
    if (bzip2.exitStatus() != QProcess::NormalExit || bzip2.exitCode() != 0)
        throw std::runtime_error("bzip2 could not unpack " + path.toStdString() + ": " +
                                 bzip2.readAllStandardError().trimmed().toStdString());
    return out;
}

}  // namespace

QHash<char32_t, char32_t> parseTraditionalVariants(const QByteArray& table) {
    QHash<char32_t, char32_t> variants;
    qsizetype pos = 0;
    while (pos < table.size()) {
        qsizetype end = table.indexOf('\n', pos);
        // A last line without a newline runs to the end of the table; pos then passes the size and
        // the loop ends.
        if (end < 0) end = table.size();
        const QByteArrayView line(table.constData() + pos, end - pos);
        pos = end + 1;
        const QList<QByteArray> fields = line.trimmed().toByteArray().split('\t');
        if (fields.size() < 3 || fields[1] != "kTraditionalVariant") continue;
        const auto simplified = codePoint(fields[0]);
        if (!simplified) continue;
        // With U+53F0 and the forms "U+53F0 U+6AAF", the first form is the character itself and is
        // passed over, so U+6AAF is stored.
        for (const QByteArray& form : fields[2].split(' ')) {
            const auto traditional = codePoint(form);
            if (traditional && *traditional != *simplified) {
                variants.insert(*simplified, *traditional);
                break;
            }
        }
    }
    return variants;
}

QHash<char32_t, char32_t> readTraditionalVariants(const QString& path) {
    if (path.endsWith(QStringLiteral(".bz2"))) return parseTraditionalVariants(unpackBzip2(path));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + path.toStdString() + ": " +
                                 file.errorString().toStdString());
    return parseTraditionalVariants(file.readAll());
}

}  // namespace tavlo::mkfont
