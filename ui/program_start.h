#pragma once

#include "icons/program_icons.h"

#include <optional>

namespace tavlo {

// Answers --help (-h) and --version (-v) on the terminal before any window, or even the
// application object, exists: no display is needed and none is opened. Returns the exit status
// when the program is done, nothing when it goes on to open its window.
std::optional<int> answerTerminalOptions(Edition edition, int argc, char** argv);

// What each edition's main() does before its window opens: the application's title "Tavlo" for
// the message boxes, the edition's icon, the font substitutes that let the 宋体 captions render,
// and the check that GBK conversion is there. Returns false, after telling the user, when the
// program cannot run.
bool prepareProgram(Edition edition);

}  // namespace tavlo
