// tavlo: the sign's commands for scripts, cron jobs and machines without a display.

#include "cli_commands.h"
#include "cli_session.h"
#include "glyph/font_substitutes.h"
#include "stop_signals.h"
#include "tavlo_version.h"
#include "tools/common/headless_drawing.h"
#include "tools/common/program_args.h"

#include <QGuiApplication>

#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace {

// Printed for --help, for a missing command and after an unknown one. The list of commands is
// plain text, so it has to be kept in step with the table in main by hand.
const char kUsage[] =
    "Usage: tavlo COMMAND [options]\n"
    "Loads text onto the LED sign, sets its display and its clock.\n"
    "\n"
    "Commands:\n"
    "  ports    [add COMn ADDRESS [--ca-file F] [--cert F --key F] | remove COMn]\n"
    "  settings [--port P ... | --signs FILE] [--speed 1..99] [--clock-display on|off]\n"
    "  clock    [--port P ... | --signs FILE] [--time \"YYYY-MM-DD HH:MM:SS\"]\n"
    "  send     [--port P ... | --signs FILE] [--glyphs system|files] [--font NAME]\n"
    "           [--size N] [--voffset V] [--hoffset H] [--style STYLE] [--font-dir DIR]\n"
    "           [--digit-pairs] [--encoding E] [--allow-dark] (--file F | TEXT)\n"
    "  render   [the glyph options of send] --png OUT [--scale N] (--file F | TEXT)\n"
    "  check    [the glyph options of send] (--file F | TEXT)\n"
    "\n"
    "Options:\n"
    "  -h, --help     Show this help and exit.\n"
    "  -v, --version  Show the version and exit.\n"
    "\n"
    "P is COMn, a device path or a network address (tcp://HOST:PORT, rfc2217://,\n"
    "tls://, rfc2217+tls://); several --port, or --signs FILE (one \"NAME PORT\" a line),\n"
    "serve every sign at once. 'tavlo COMMAND --help' tells more.\n"
    "Exit status: 0 done (on every sign), 1 the command failed, 2 usage error; 129, 130\n"
    "or 143 when a hang-up, an interrupt or a termination stopped the command.\n"
    "See tavlo(1).\n";

// One row of the command table. The function gets all the user's arguments and returns the exit
// status of the program.
struct Subcommand {
    std::function<int(const QStringList&)> run;
    bool drawsGlyphs = false;  // needs fonts, so a GUI application (never a display)
};

}  // namespace

int main(int argc, char** argv) {
    // The key is the word the user types. Rows without the second value keep drawsGlyphs false and
    // run without the GUI part of Qt.
    const std::map<std::string, Subcommand> commands{
        {"settings", {tavlo::cli::runSettingsCommand}},
        {"clock", {tavlo::cli::runClockCommand}},
        {"ports", {tavlo::cli::runPortsCommand}},
        {"send", {tavlo::cli::runSendCommand, true}},
        {"render", {tavlo::cli::runRenderCommand, true}},
        {"check", {tavlo::cli::runCheckCommand, true}},
    };
    // Every argument is the command's: Qt sees none of them (it would take "--style" or
    // "-platform" for itself).
    tavlo::ProgramArgs programArgs(argc, argv);
    tavlo::cli::ignoreBrokenPipes();
    const QStringList& args = programArgs.user();
    // Without arguments the name is empty, which matches no row and is answered by the usage text
    // below.
    const std::string name = args.isEmpty() ? std::string() : args.first().toStdString();
    const auto it = commands.find(name);
    // Which application object is needed depends on the command, so the lookup comes first. It is
    // declared after programArgs and so destroyed before it: Qt refers to argc and argv for as
    // long as the application lives.
    std::unique_ptr<QCoreApplication> app;
    if (it != commands.end() && it->second.drawsGlyphs) {
        // The order matters: Qt picks its platform while QGuiApplication is being constructed, so
        // the preparation comes before it, and the font substitutes are installed once the
        // application exists.
        tavlo::prepareHeadlessDrawing();
        app = std::make_unique<QGuiApplication>(programArgs.qtArgc(), programArgs.qtArgv());
        tavlo::installFontSubstitutes();
    } else {
        // Help, version, and an unknown or missing command land here too, so none of them needs
        // fonts.
        app = std::make_unique<QCoreApplication>(programArgs.qtArgc(), programArgs.qtArgv());
    }
    QCoreApplication::setApplicationName(QStringLiteral("tavlo"));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(tavlo::kVersion));

    // Help that was asked for is a result: stdout and status done. A missing command is a mistake:
    // the same text goes to stderr with the usage status.
    if (name.empty() || name == "--help" || name == "-h") {
        std::fputs(kUsage, name.empty() ? stderr : stdout);
        return name.empty() ? tavlo::cli::kExitUsage : tavlo::cli::kExitDone;
    }
    if (name == "--version" || name == "-v") {
        std::printf("tavlo %s\n", tavlo::kVersion);
        return tavlo::cli::kExitDone;
    }
    // Help and version are not in the table, so they have to be answered before this test. Past it
    // the iterator points to a row.
    if (it == commands.end()) {
        std::fprintf(stderr, "tavlo: unknown command \"%s\"\n\n%s", name.c_str(), kUsage);
        return tavlo::cli::kExitUsage;
    }
    // The list still starts with the command's name, where a command line parser expects the
    // program's name.
    return it->second.run(args);
}
