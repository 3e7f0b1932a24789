/*
 * Builds each list once, on the first call for it, and hands out a reference to that same list
 * from then on.
 */
#include "font_list.h"

namespace tavlo {

const QStringList& fontNameEntries() {
    // Positions matter, as the start-up font is chosen by index: kStartFontNameIndex is 28, which
    // is "黑体" when counted from 0 with the repeated entries included. Adding or removing an entry
    // above it, even a repeat, shifts the start-up choice to a neighbour unless the constant moves
    // too. A search by text finds the first of two equal entries: "Elephant " stands at 3 and 5,
    // and indexOf gives 3. Such a search also needs the trailing blank, which "Arial" lacks and
    // "Impact " has.
    static const QStringList entries = {
        QStringLiteral("Arial"),
        QStringLiteral("Bell MT "),
        QStringLiteral("Californian FB "),
        QStringLiteral("Elephant "),
        QStringLiteral("Californian FB "),
        QStringLiteral("Elephant "),
        QStringLiteral("Forte "),
        QStringLiteral("Garamond "),
        QStringLiteral("Heallenschweiler "),
        QStringLiteral("Impact "),
        QStringLiteral("Jokerman "),
        QStringLiteral("Kartika "),
        QStringLiteral("Latha "),
        QStringLiteral("Mangal "),
        QStringLiteral("Niagara Solid "),
        QStringLiteral("Onyx "),
        QStringLiteral("Papyrus "),
        QStringLiteral("Roman "),
        QStringLiteral("Synbol "),
        QStringLiteral("Tunqa "),
        QStringLiteral("Verdana "),
        QStringLiteral("Wide Latin "),
        QStringLiteral("System "),
        QStringLiteral("方正舒体"),
        QStringLiteral("方正姚体"),
        QStringLiteral("仿宋体"),
        QStringLiteral("宋体"),
        QStringLiteral("微软雅黑"),
        QStringLiteral("黑体"),
        QStringLiteral("华文彩云"),
        QStringLiteral("华文仿宋"),
        QStringLiteral("华文琥珀"),
        QStringLiteral("华文楷体"),
        QStringLiteral("华文隶书"),
        QStringLiteral("华文宋体"),
        QStringLiteral("华文细黑"),
        QStringLiteral("华文新魏"),
        QStringLiteral("华文行楷"),
        QStringLiteral("华文中宋"),
        QStringLiteral("楷体"),
        QStringLiteral("隶书"),
        QStringLiteral("新宋体"),
        QStringLiteral("宋体-方正超大字符集"),
        QStringLiteral("幼圆"),
        QStringLiteral("Gulim"),
        QStringLiteral("GulimChe"),
        QStringLiteral("Batang"),
        QStringLiteral("BatangChe"),
    };
    return entries;
}

const QStringList& fontSizeEntries() {
    // kStartFontSizeIndex is 0, so whatever stands first is the start-up size; a larger size put
    // before "12" would take its place.
    static const QStringList entries = {QStringLiteral("12"), QStringLiteral("11"),
                                        QStringLiteral("10"), QStringLiteral("9"),
                                        QStringLiteral("8")};
    return entries;
}

}  // namespace tavlo
