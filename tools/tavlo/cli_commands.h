#pragma once

#include <QStringList>

namespace tavlo::cli {

// One function a subcommand; each takes its arguments (the subcommand's name first) and
// returns the exit status.
int runSettingsCommand(const QStringList& args);
int runClockCommand(const QStringList& args);
int runPortsCommand(const QStringList& args);
int runSendCommand(const QStringList& args);
int runRenderCommand(const QStringList& args);
int runCheckCommand(const QStringList& args);

}  // namespace tavlo::cli
