#pragma once

namespace tavlo::cli {

// Whether standard error is a terminal (a progress bar) or a file or pipe (one line per cell).
bool stderrIsTerminal();

}  // namespace tavlo::cli
