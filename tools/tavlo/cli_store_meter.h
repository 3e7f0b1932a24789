#pragma once

#include "protocol/cell_list.h"

namespace tavlo::cli {

// Prints how much of the sign's store the cells take, the windows' meter in two lines on stdout:
// what render and check say about a text.
void printStoreMeter(const CellList& cells);

}  // namespace tavlo::cli
