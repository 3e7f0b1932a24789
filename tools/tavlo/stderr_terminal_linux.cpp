/*
 * Asks isatty about the standard error descriptor; 1 means a terminal.
 */
#include "stderr_terminal.h"

#include <unistd.h>

namespace tavlo::cli {

bool stderrIsTerminal() {
    return isatty(STDERR_FILENO) == 1;
}

}  // namespace tavlo::cli
