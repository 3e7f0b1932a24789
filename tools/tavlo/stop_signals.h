#pragma once

#include <functional>
#include <memory>

namespace tavlo::cli {

// Turns the user's interrupt into a stop request of the running command, which then ends as a
// window's Stop does: after the frame on its way, with its message, the port and its lock file
// released. On Linux SIGINT, SIGTERM and SIGHUP; on Windows Ctrl-C, Ctrl-Break and closing the
// console. The request reaches the program through its event loop, so it takes effect in the
// command's waits. The default handling is back once this object is gone. For the whole run: output
// to a pipe whose reader has gone (`tavlo send ... | head -c1`) fails with EPIPE instead of killing
// the program with SIGPIPE in the middle of a command, which would leave the port's exclusive mark
// behind. Call once at start-up.
void ignoreBrokenPipes();

class StopSignals {
  public:
    explicit StopSignals(std::function<void()> onStop);
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // The exit status the program owes the signal that arrived (128 + its number: 129 for a
    // hang-up, 130 for an interrupt, 143 for a termination), 0 while none has.
    int exitStatus() const;

    struct Impl;

  private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace tavlo::cli
