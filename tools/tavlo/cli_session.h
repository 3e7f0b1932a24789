#pragma once

#include "cli_args.h"
#include "cli_glyphs.h"
#include "message/message_file.h"
#include "port/port_map.h"
#include "protocol/pacer.h"
#include "protocol/serial_link.h"
#include "protocol/sign_session.h"
#include "protocol/transmission.h"
#include "stop_signals.h"
#include "terminal_sink.h"

#include <QCommandLineParser>

#include <cstdio>
#include <memory>
#include <optional>

namespace tavlo::cli {

constexpr int kExitDone = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

// The link, pacing and messages one CLI command runs with, set up from --port. While it lives,
// an interrupt (Ctrl-C, SIGTERM, a hang-up) stops the command as a window's Stop does, and every
// way out closes the port (which clears its exclusive mark) before the program ends.
class CliSession {
  public:
    explicit CliSession(const PortChoice& port);
    SignSession& session() { return session_; }
    TerminalSink& sink() { return sink_; }
    // The program's exit status after a command: 0 done, 1 failed, 128 + the signal's number
    // when an interrupt stopped it.
    int exitStatus(CommandOutcome outcome) const;

  private:
    // Before the link and after it: a signal that arrives while the port is being closed still
    // ends the command through its stop, never through the signal's default, which would leave
    // the port's exclusive mark behind.
    StopSignals signals_;
    SystemPortMap portMap_;
    TerminalSink sink_;
    // On COMn through the platform's port naming, or on the device path given.
    SignSession session_;
};

// Prints a usage error and returns kExitUsage.
int usageError(const QString& message);
// Prints the message of a command that cannot be done (Chinese line, English line) and returns
// kExitFailed.
int commandFailed(const QString& message);
// What send and render read before they do anything: the glyph options (a usage error when the
// size or an offset is not one the window takes), then the text. Returns the exit status when
// the command cannot go on, after printing why; nothing when it can. How a file was read, when
// there is something to say of it, goes to `noticeTo` with the text read: stdout for the
// commands whose output is the text's cells, stderr for send, whose stdout is its outcome.
// With a message file (--message), the file gives the text and the options the command line
// leaves out.
std::optional<int> readGlyphOptionsAndText(const QCommandLineParser& parser, GlyphOptions* options,
                                           QString* text, std::FILE* noticeTo,
                                           const MessageFile* message = nullptr);

// Adds --port (which may be given more than once), --signs and the network options (--timeout,
// --ca-file, --cert, --key); readSignTargets() (cli_signs.h) reads them after parsing.
void addPortOption(QCommandLineParser& parser);
// The network options of the command line. False after a usage error message.
bool readNetworkOptions(const QCommandLineParser& parser, NetworkOptions* options);
// The usage error of a --port that is no port, `why` saying what is wrong; kExitUsage.
int portUsageError(const QString& why);
// The port the session opens for a choice.
SignPort signPortOf(const PortChoice& port);

// Parses a subcommand's arguments. Returns the exit status when the command ends here: a usage
// error (after printing the reason), or --help (after printing the help). The help returns
// rather than exits, so the program still ends through main and frees what it holds.
std::optional<int> parseSubcommand(QCommandLineParser& parser, const QStringList& args);

}  // namespace tavlo::cli
