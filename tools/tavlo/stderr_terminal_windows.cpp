/*
 * Asks the C runtime; _isatty answers non-zero, not necessarily 1, for a character device.
 */
#include "stderr_terminal.h"

#include <io.h>
#include <stdio.h>

namespace tavlo::cli {

bool stderrIsTerminal() {
    return _isatty(_fileno(stderr)) != 0;
}

}  // namespace tavlo::cli
