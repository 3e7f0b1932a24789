#pragma once

#include "protocol/cell_list.h"

#include <QString>

namespace tavlo {

// How much of the sign's store a text takes, from the cells a download would store.
struct StoreFigures {
    int bytesUsed = 0;             // glyph bytes of the cells that fit
    int bytesTotal = kStoreBytes;  // the store of the cells' model
    int characters = 0;            // characters of the text
    int charactersFit = 0;         // how many of its first characters the store holds
    bool fits() const { return charactersFit == characters; }
    bool operator==(const StoreFigures&) const = default;
};

StoreFigures storeFigures(const CellList& cells);

// The figures for people: a Chinese line and an English one, the same in the windows and the
// CLI. A text that does not fit names its first character the store cannot hold (1-based).
struct StoreMeterText {
    QString chinese;
    QString english;
};
StoreMeterText storeMeterText(const StoreFigures& figures);

}  // namespace tavlo
