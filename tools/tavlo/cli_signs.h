#pragma once

#include "cli_args.h"
#include "message/message_file.h"
#include "protocol/transmission.h"

#include <QCommandLineParser>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace tavlo {
class SignSession;
}

namespace tavlo::cli {

class TerminalSink;

// A sign one command serves: the name its list gave it (the port's text for a --port) and its
// port with the connection options.
struct SignTarget {
    QString name;
    PortChoice port;
};

// --signs FILE beside --port (which may be given more than once).
void addSignsOption(QCommandLineParser& parser);

// The signs of the command, after the parser read the command line: every --port, or the signs
// of --signs FILE, or the signs a message file names, or COM1. The network options of the
// command line (--timeout, --ca-file, --cert, --key) go with each sign, its own TLS fields in a
// signs file standing before them. Returns the exit status when the command ends here (a usage
// error, a signs file or a message's sign that cannot be read), after printing why.
std::optional<int> readSignTargets(const QCommandLineParser& parser, const MessageFile* message,
                                   std::vector<SignTarget>* targets);

// How a command shows its progress on a sign. `alone` is the sink of the only sign of the
// command, which draws its own progress; with several signs `report` takes the sign's position
// after each frame (one line on a terminal shows every sign's; elsewhere it is empty, and each
// sign's outcome line tells).
struct SignProgress {
    TerminalSink* alone = nullptr;
    std::function<void(int position, int count)> report;
};
// What a command does on one sign's session.
using SignCommand =
    std::function<CommandOutcome(SignSession& session, const SignProgress& progress)>;

// Runs `command` on every sign and returns the program's exit status. One sign runs as it always
// did. Several run at once, each on its own link with its own pacing; each one's messages go to
// stderr under its name, and once all have ended stdout has one outcome line per sign, in the
// order given. 0 when every sign got everything, 1 otherwise, and after an interrupt, which stops
// every sign at a frame boundary, 128 + the signal's number.
int runOnEverySign(const std::vector<SignTarget>& targets, const SignCommand& command);

}  // namespace tavlo::cli
