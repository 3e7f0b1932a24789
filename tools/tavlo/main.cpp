// tavlo: the sign's commands for scripts, cron jobs and machines without a display.

#include "cli_commands.h"
#include "cli_session.h"
#include "glyph/font_substitutes.h"
#include "headless_drawing.h"
#include "tavlo_version.h"

#include <QGuiApplication>

#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace {

const char kUsage[] =
    "usage: tavlo COMMAND [options]\n"
    "\n"
    "commands:\n"
    "  ports\n"
    "  settings [--port P] [--speed 1..99] [--clock-display on|off]\n"
    "  clock    [--port P] [--time \"YYYY-MM-DD HH:MM:SS\"]\n"
    "  send     [--port P] [--glyphs system|files] [--font NAME] [--size N]\n"
    "           [--voffset V] [--hoffset H] [--style STYLE] [--font-dir DIR]\n"
    "           [--digit-pairs] [--encoding E] [--allow-dark] (--file F | TEXT)\n"
    "  render   [the glyph options of send] --png OUT [--scale N] (--file F | TEXT)\n"
    "  check    [the glyph options of send] (--file F | TEXT)\n"
    "\n"
    "P is COMn or a device path. 'tavlo COMMAND --help' tells more; tavlo --version\n"
    "prints the version.\n"
    "Exit status: 0 done, 1 the command failed, 2 usage error.\n";

struct Subcommand {
    std::function<int(const QStringList&)> run;
    bool drawsGlyphs = false;  // needs fonts, so a GUI application (never a display)
};

}  // namespace

int main(int argc, char** argv) {
    const std::map<std::string, Subcommand> commands{
        {"settings", {tavlo::cli::runSettingsCommand}},
        {"clock", {tavlo::cli::runClockCommand}},
        {"ports", {tavlo::cli::runPortsCommand}},
        {"send", {tavlo::cli::runSendCommand, true}},
        {"render", {tavlo::cli::runRenderCommand, true}},
        {"check", {tavlo::cli::runCheckCommand, true}},
    };
    // The command's own arguments, taken before Qt's application object removes the ones it
    // knows (QGuiApplication takes "--style" for itself).
    QStringList args;
    for (int i = 1; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
    const std::string name = argc > 1 ? argv[1] : "";
    const auto it = commands.find(name);
    std::unique_ptr<QCoreApplication> app;
    if (it != commands.end() && it->second.drawsGlyphs) {
        tavlo::prepareHeadlessDrawing();
        app = std::make_unique<QGuiApplication>(argc, argv);
        tavlo::installFontSubstitutes();
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    QCoreApplication::setApplicationName(QStringLiteral("tavlo"));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(tavlo::kVersion));

    if (name.empty() || name == "--help" || name == "-h") {
        std::fputs(kUsage, name.empty() ? stderr : stdout);
        return name.empty() ? tavlo::cli::kExitUsage : tavlo::cli::kExitDone;
    }
    if (name == "--version" || name == "-v") {
        std::printf("tavlo %s\n", tavlo::kVersion);
        return tavlo::cli::kExitDone;
    }
    if (it == commands.end()) {
        std::fprintf(stderr, "tavlo: unknown command \"%s\"\n\n%s", name.c_str(), kUsage);
        return tavlo::cli::kExitUsage;
    }
    return it->second.run(args);
}
