#pragma once

#include "protocol/message_sink.h"

namespace tavlo::cli {

// The system's messages on a terminal: completions on stdout, warnings on stderr.
class TerminalSink final : public MessageSink {
  public:
    void completion(const QString& text) override;
    void warning(const QString& text) override;
    // The fixed serial texts with the device and an English line, as the other messages have.
    void serialFailure(const SerialError& error, const QString& message) override;
    int warnings() const { return warnings_; }
    // A progress bar is drawn on the current line of the terminal: a message starts below it.
    void setProgressLineOpen(bool open) { progressLineOpen_ = open; }

  private:
    void endProgressLine();

    int warnings_ = 0;
    bool progressLineOpen_ = false;
};

}  // namespace tavlo::cli
