/*
 * Turns a cell list into store figures and words them as a Chinese and an English line. Both texts
 * are filled from the same figures, so they cannot disagree.
 */
#include "protocol/store_meter.h"

namespace tavlo {

namespace {

// 65280 -> "65 280": store sizes are read at a glance.
QString grouped(int value) {
    QString digits = QString::number(value);
    // Works from the right, so an inserted space never shifts a position still to come: 65280 gets
    // one at 2, then -1 ends the loop; 512 starts at 0 and stays whole.
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3) digits.insert(at, QLatin1Char(' '));
    return digits;
}

}  // namespace

StoreFigures storeFigures(const CellList& cells) {
    StoreFigures figures;
    for (const TextCell& cell : cells.cells) figures.bytesUsed += cell.bytes();
    // The list must carry a geometry; the pointer is not checked.
    figures.bytesTotal = cells.geometry->storeBytes();
    figures.characters = cells.count;
    figures.charactersFit = cells.fitting;
    return figures;
}

StoreMeterText storeMeterText(const StoreFigures& f) {
    StoreMeterText text;
    text.chinese = QStringLiteral("存储区：已用 %1 / %2 字节，可存下 %3 / %4 个字符")
                       .arg(grouped(f.bytesUsed), grouped(f.bytesTotal))
                       .arg(f.charactersFit)
                       .arg(f.characters);
    text.english = QStringLiteral("Store: %1 of %2 bytes used, %3 of %4 characters fit")
                       .arg(grouped(f.bytesUsed), grouped(f.bytesTotal))
                       .arg(f.charactersFit)
                       .arg(f.characters);
    if (!f.fits()) {
        // Counted from 1: if 100 of 120 characters fit, this names 101.
        const int first = f.charactersFit + 1;
        text.chinese += QStringLiteral("；文本过长，从第 %1 个字符起存不下").arg(first);
        text.english += QStringLiteral("; too long from character %1 on").arg(first);
    }
    return text;
}

}  // namespace tavlo
