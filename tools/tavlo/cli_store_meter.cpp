/*
 * Works out the cells' store figures, words them in Chinese and English, and flushes stdout after
 * printing both.
 */
#include "cli_store_meter.h"

#include "protocol/store_meter.h"

#include <cstdio>

namespace tavlo::cli {

void printStoreMeter(const CellList& cells) {
    const StoreMeterText meter = storeMeterText(storeFigures(cells));
    std::printf("%s\n%s\n", meter.chinese.toUtf8().constData(), meter.english.toUtf8().constData());
    std::fflush(stdout);
}

}  // namespace tavlo::cli
