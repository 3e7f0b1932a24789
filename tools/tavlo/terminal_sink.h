#pragma once

#include "message_sink.h"

namespace tavlo::cli {

// The system's messages on a terminal: completions on stdout, warnings on stderr.
class TerminalSink final : public MessageSink {
  public:
    void completion(const QString& text) override;
    void warning(const QString& text) override;
    // The fixed serial texts with the device and an English line, as the other messages have.
    void serialFailure(const SerialError& error, const QString& message) override;
    int warnings() const { return warnings_; }

  private:
    int warnings_ = 0;
};

}  // namespace tavlo::cli
