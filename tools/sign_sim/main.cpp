// tavlo-sign-sim: a virtual LED sign on a pseudo-terminal, for trying Tavlo without hardware.
// Prints the device path on its first line, then one JSON line per frame it receives. On
// SIGINT/SIGTERM it prints what the sign holds and, with --png, draws the glyph store.

#include "common/checked_save.h"
#include "port/port_discovery.h"
#include "port/virtual_ports.h"
#include "pty_sign.h"
#include "tavlo_version.h"
#include "tools/common/program_args.h"

#include <QBuffer>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QSocketNotifier>

#include <unistd.h>
#include <csignal>
#include <cstdio>
#include <memory>
#include <optional>

namespace {

// The read end [0] wakes the event loop, the write end [1] belongs to the signal handler. Both are
// -1 until main makes the pipe.
int signalPipe[2] = {-1, -1};

// A signal can interrupt any code, so the handler calls nothing of Qt or stdio, only write, which
// is allowed there. The byte's value carries no meaning; its arrival does.
void onSignal(int) {
    const char c = 1;
    [[maybe_unused]] const ssize_t n = ::write(signalPipe[1], &c, 1);
}

// Flushed line by line: into a pipe or file stdout is block buffered, and a program waiting for
// the device path would otherwise not see it yet.
void printLine(const QByteArray& line) {
    std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

}  // namespace

// Returns 2 for a wrong command line and 1 when something fails at run time. The names the sign is
// reached by are set up before its path is printed and taken away right after the event loop,
// before the summary and the picture.
int main(int argc, char** argv) {
    tavlo::ProgramArgs args(argc, argv);
    QCoreApplication app(args.qtArgc(), args.qtArgv());
    QCoreApplication::setApplicationName(QStringLiteral("tavlo-sign-sim"));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(tavlo::kVersion));

    QCommandLineParser cli;
    cli.setApplicationDescription(QStringLiteral("A virtual LED sign on a pseudo-terminal."));
    tavlo::addHelpOption(cli);
    tavlo::addVersionOption(cli);
    const QCommandLineOption pngOption(QStringLiteral("png"),
                                       QStringLiteral("Draw the glyph store into FILE on exit."),
                                       QStringLiteral("FILE"));
    const QCommandLineOption answerOption(
        QStringLiteral("answer"),
        QStringLiteral("Send these hex bytes back after every good frame."), QStringLiteral("HEX"));
    const QCommandLineOption linkOption(
        QStringLiteral("link"),
        QStringLiteral(
            "Also reach the sign through a symbolic link at PATH (it must not exist yet), "
            "e.g. /dev/ttyUSB0 as root, so the windows' COM1 is the virtual sign."),
        QStringLiteral("PATH"));
    const QCommandLineOption quietOption(QStringLiteral("quiet"),
                                         QStringLiteral("Do not log frames."));
    const QCommandLineOption asOption(
        QStringLiteral("as"),
        QStringLiteral("Register the sign for the current user as COMn (COM1..COM16): the windows' "
                       "port box, their automatic port detection and tavlo --port COMn reach it. "
                       "Needs no root; the registration goes when the sign ends."),
        QStringLiteral("COMn"));
    cli.addOptions({pngOption, answerOption, linkOption, quietOption, asOption});
    // parse() only reports, so errors, help and version are printed and turned into exit codes
    // here. The parser skips the first entry as the program name, hence the one put in front of
    // the user's arguments.
    if (!cli.parse(QStringList{QStringLiteral("tavlo-sign-sim")} + args.user())) {
        std::fprintf(stderr, "tavlo-sign-sim: %s\n", qPrintable(cli.errorText()));
        return 2;
    }
    // Looked at before stray arguments are refused, so "--help extra" prints the help and returns
    // 0.
    if (cli.isSet(QStringLiteral("help"))) {
        std::fputs(qPrintable(tavlo::helpText(cli, QStringLiteral("tavlo-sign-sim"))), stdout);
        return 0;
    }
    if (cli.isSet(QStringLiteral("version"))) {
        std::printf("tavlo-sign-sim %s\n", tavlo::kVersion);
        return 0;
    }
    if (!cli.positionalArguments().isEmpty()) {
        std::fprintf(stderr, "tavlo-sign-sim: unexpected argument %s\n",
                     qPrintable(cli.positionalArguments().first()));
        return 2;
    }

    tavlo::PtySign sign;
    if (!sign.isValid()) {
        std::fprintf(stderr, "tavlo-sign-sim: cannot open a pseudo-terminal: %s\n",
                     qPrintable(sign.error()));
        return 1;
    }
    // Not fatal: the sign still runs, and the message tells the user what to expect.
    if (!sign.watchesHosts())
        std::fprintf(stderr,
                     "tavlo-sign-sim: cannot watch the line's opens (%s): a program that opens it "
                     "exclusively keeps it until the sign ends\n",
                     qPrintable(sign.hostWatchError()));
    if (cli.isSet(answerOption))
        sign.setAnswer(QByteArray::fromHex(cli.value(answerOption).toLatin1()));
    // Silences the lines for good and rejected frames alike; the device path and the closing
    // summary still appear.
    const bool quiet = cli.isSet(quietOption);

    QObject::connect(&sign, &tavlo::PtySign::frameApplied, [quiet](const QJsonObject& log) {
        if (!quiet) printLine(QJsonDocument(log).toJson(QJsonDocument::Compact));
    });
    QObject::connect(&sign, &tavlo::PtySign::frameRejected, [quiet](const tavlo::ParseEvent& ev) {
        if (quiet) return;
        QJsonObject log;
        log[QStringLiteral("rejected")] = QString::fromLatin1(tavlo::rejectReasonName(ev.reason));
        // A flood is one reject: its first bytes and its size say enough.
        log[QStringLiteral("bytes")] =
            QString::fromLatin1(ev.rejected.left(tavlo::RejectLog::kBytesKept).toHex(' '));
        log[QStringLiteral("size")] = ev.size;
        printLine(QJsonDocument(log).toJson(QJsonDocument::Compact));
    });

    // Made before the handlers are installed, so a signal never finds the write end still at -1.
    if (::pipe(signalPipe) != 0) return 1;
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    // A signal that comes during the setup below is not lost: its byte waits in the pipe and ends
    // the event loop soon after it starts.
    QSocketNotifier stop(signalPipe[0], QSocketNotifier::Read);
    QObject::connect(&stop, &QSocketNotifier::activated, &app, &QCoreApplication::quit);

    // The link never replaces anything: a path that exists may be a real adapter.
    QString link;
    if (cli.isSet(linkOption)) {
        link = cli.value(linkOption);
        if (!QFile::link(sign.path(), link)) {
            std::fprintf(stderr,
                         "tavlo-sign-sim: cannot make the link %s (does it exist already?)\n",
                         qPrintable(link));
            return 1;
        }
    }

    // Held until the sign ends, however it ends short of a kill.
    std::unique_ptr<tavlo::VirtualPortRegistration> registration;
    if (cli.isSet(asOption)) {
        // The ports the windows offer: a registration beyond them would reach only the CLI.
        const tavlo::ComNameReading as =
            tavlo::readComName(cli.value(asOption), tavlo::kHighestPort);
        // A port of 0 or less means the name could not be read as an offered port, and as.error
        // tells why.
        const std::optional<int> port = as.port > 0 ? std::optional<int>(as.port) : std::nullopt;
        if (!port) {
            std::fprintf(stderr, "tavlo-sign-sim: --as: %s\n", qPrintable(as.error));
            // Returning here skips the cleanup after the event loop, so the link made above has to
            // be removed by hand. The same goes for the failed registration below.
            if (!link.isEmpty()) QFile::remove(link);
            return 2;
        }
        // Registers the pseudo-terminal's own path, not the link, so --as works with or without
        // --link.
        registration = std::make_unique<tavlo::VirtualPortRegistration>(*port, sign.path());
        if (!registration->isValid()) {
            std::fprintf(stderr, "tavlo-sign-sim: cannot register as COM%d: %s\n", *port,
                         qPrintable(registration->error()));
            if (!link.isEmpty()) QFile::remove(link);
            return 1;
        }
        // Goes to stderr because the first line on stdout must be the device path.
        std::fprintf(stderr, "tavlo-sign-sim: registered as COM%d (%s)\n", *port,
                     qPrintable(registration->path()));
    }

    // Printed only once the link and the registration are in place, so a script that waits for
    // this line can use either name at once.
    printLine(sign.path().toLocal8Bit());
    const int rc = app.exec();
    // Both names go while the sign still exists, so neither is left pointing at a device that has
    // closed.
    registration.reset();
    if (!link.isEmpty()) QFile::remove(link);

    // On stderr, which leaves stdout with just the path and the JSON lines.
    std::fprintf(stderr, "%s\n%s\n", qPrintable(sign.model().summary()),
                 qPrintable(sign.rejects().summary()));
    // The sign lives until main returns, so its store can still be drawn after the event loop has
    // ended.
    if (cli.isSet(pngOption)) {
        const QString file = cli.value(pngOption);
        // Encoded first, then written the checked way: a full disk keeps the old picture.
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        if (!sign.model().drawStore().save(&buffer, "PNG")) {
            std::fprintf(stderr, "tavlo-sign-sim: cannot draw the store\n");
            return 1;
        }
        // A value here is the reason the save failed; an empty optional means the file was
        // written.
        if (const std::optional<tavlo::SystemErrorText> why = tavlo::saveWhole(file, png)) {
            std::fprintf(stderr, "tavlo-sign-sim: cannot write %s: %s\n", qPrintable(file),
                         why->english.toUtf8().constData());
            return 1;
        }
    }
    // quit() ends the loop with 0, so a stop by signal counts as success unless the picture failed
    // above.
    return rc;
}
