#include "cli_session.h"

#include "receive_handler.h"

#include <cstdio>

namespace tavlo::cli {

namespace {
std::unique_ptr<PortMap> portMapFor(const PortChoice& port) {
    if (!port.devicePath.isEmpty()) return std::make_unique<FixedPortMap>(port.devicePath);
    return std::make_unique<SystemPortMap>();
}
}  // namespace

CliSession::CliSession(const PortChoice& port)
    : portMap_(portMapFor(port)), link_(*portMap_), env_{link_, pacer_, sink_}, signals_([this] {
          pacer_.requestStop();
      }) {
    link_.applyStartValues();
    link_.setCommPort(port.comNumber);
    connectReceiveHandler(link_);
}

int CliSession::exitStatus(CommandOutcome outcome) const {
    switch (outcome) {
        case CommandOutcome::Completed:
            return kExitDone;
        case CommandOutcome::Stopped:
        case CommandOutcome::Closing:
            if (const int status = signals_.exitStatus()) return status;
            return kExitFailed;
        case CommandOutcome::Failed:
            break;
    }
    return kExitFailed;
}

int usageError(const QString& message) {
    std::fprintf(stderr, "tavlo: %s\n", message.toUtf8().constData());
    return kExitUsage;
}

void addPortOption(QCommandLineParser& parser) {
    parser.addOption(QCommandLineOption(QStringLiteral("port"),
                                        QStringLiteral("COMn or a device path (default COM1)."),
                                        QStringLiteral("P"), QStringLiteral("COM1")));
}

bool readPortOption(const QCommandLineParser& parser, PortChoice* port) {
    const QString text = parser.value(QStringLiteral("port"));
    const auto parsed = parsePort(text);
    if (!parsed) {
        usageError(
            QStringLiteral("--port takes COMn (n from 1) or a device path, not \"%1\"").arg(text));
        return false;
    }
    *port = *parsed;
    return true;
}

bool parseSubcommand(QCommandLineParser& parser, const QStringList& args) {
    parser.addHelpOption();
    if (!parser.parse(args)) {
        usageError(parser.errorText());
        return false;
    }
    if (parser.isSet(QStringLiteral("help"))) {
        std::fputs(parser.helpText().toUtf8().constData(), stdout);
        std::exit(kExitDone);
    }
    return true;
}

}  // namespace tavlo::cli
