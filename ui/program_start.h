#pragma once

#include "program_icons.h"

namespace tavlo {

// What each edition's main() does before its window opens: the application's title "Tavlo" for
// the message boxes, the edition's icon, the font substitutes that let the 宋体 captions render,
// and the check that GBK conversion is there. Returns false, after telling the user, when the
// program cannot run.
bool prepareProgram(Edition edition);

}  // namespace tavlo
