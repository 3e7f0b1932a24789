#pragma once

#include "command_packet.h"

#include <QString>

#include <functional>

namespace tavlo {

class MessageSink;
class Pacer;
class SerialLink;

// What every command needs from the window (or the CLI) that runs it.
struct CommandEnv {
    SerialLink& link;
    Pacer& pacer;
    MessageSink& messages;
};

// Hands the command's frames to the line: one write per frame, then the pacing wait.
class FrameWriter {
  public:
    explicit FrameWriter(CommandEnv& env) : env_(env) {}
    void write(const CommandPacket& frame);

  private:
    CommandEnv& env_;
};

// The steps of one command around the shared open / write / pace / close / report cycle.
struct CommandSteps {
    // Work that needs no link, done before the open (a text copy, a check that it fits...).
    // Throwing here ends the command with nothing opened or sent.
    std::function<void()> prepare;
    // Builds and writes every frame, each the moment it is needed.
    std::function<void(FrameWriter&)> frames;
    // The completion message, asked for after the link closed.
    std::function<QString()> completion;
    // Runs after the user closed the completion message.
    std::function<void()> cleanUp;
    // Where the command was when it failed, for the message ("第 3 个字符" / "at character 3").
    std::function<std::pair<QString, QString>()> place;
};

enum class CommandOutcome { Completed, Failed, Closing };

// One whole transmission cycle with its single error path: any failure ends the command, shows
// the message that fits, and closes the link when this command had opened it.
CommandOutcome runTransmission(CommandEnv& env, const CommandSteps& steps);

}  // namespace tavlo
