#pragma once

#include "protocol/command_packet.h"

#include <QElapsedTimer>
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

// The longest a frame of `bytes` may take to leave for the device at `baudRate` (10 bits a byte
// on the line) before the line counts as not taking data: its line time plus kLineMarginMs.
int frameSendBoundMs(qsizetype bytes, int baudRate);
// Covers what delays a healthy line beyond the bits themselves: USB full-speed frames of 1 ms
// (a 42-byte frame is two packets to a CH340), the adapter's own FIFO, the driver's turnaround,
// and a timer that fires late on a busy machine. Five whole frames' line time, yet half the
// pacing gap: a healthy line never reaches it, a stalled one is found before the next frame.
constexpr int kLineMarginMs = 50;

// Hands the command's frames to the line: one write per frame, handed to the device at once, and
// 0.1 s from that hand-off before the next one (and before the link closes after the last). A
// frame that has not left for the device within its bound ends the command (SerialError
// kLineStalled). A stop request takes effect between frames, never inside one.
class FrameWriter {
  public:
    // How long before a frame is due it may be built: building (a glyph drawn) then fits inside
    // the gap instead of lengthening it. Controls changed in these last milliseconds of a gap
    // count from the character after.
    static constexpr int kBuildLeadMs = 10;
    // Kept on top of the 0.1 s: the far end of a pseudo-terminal sees a frame up to a few tenths
    // of a millisecond after it was handed over, and not always equally late, so a gap kept to
    // the microsecond here could read as 99.9 ms there.
    static constexpr qint64 kGapGuardNs = 250000;

    explicit FrameWriter(CommandEnv& env) : env_(env) {}
    // Waits until the next frame may be built: most of the gap after the last one.
    void awaitTurn();
    // Waits out the rest of the gap, writes the frame and returns once it has left for the
    // device: the caller may report it as sent.
    void write(const CommandPacket& frame);
    // The gap after the last frame.
    void finish();
    // Frames that left whole so far.
    int framesSent() const { return framesSent_; }

  private:
    void waitForGap(qint64 lessNs);

    CommandEnv& env_;
    int framesSent_ = 0;
    QElapsedTimer sinceHandOff_;  // invalid before the first frame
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
    // The message when the command was asked to stop; `framesSent` frames went out whole.
    // Without it, a message that counts the frames.
    std::function<QString(int framesSent)> stopped;
};

// A command asked to stop after `framesSent` whole frames.
QString stoppedAfterFramesMessage(int framesSent);

// Stopped: asked to stop (Stop, Esc, a signal) and ended at a frame boundary. Closing: the
// program is closing; no message.
enum class CommandOutcome { Completed, Failed, Stopped, Closing };

// One whole transmission cycle with its single error path: any failure ends the command, shows
// the message that fits, and closes the link when this command had opened it.
CommandOutcome runTransmission(CommandEnv& env, const CommandSteps& steps);

}  // namespace tavlo
