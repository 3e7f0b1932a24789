/*
 * Splits the command line into a bare argv for Qt and the user's own words, and gives the tools
 * shared option and help texts.
 */
#include "program_args.h"

#include <QCommandLineOption>
#include <QCoreApplication>

namespace tavlo {

ProgramArgs::ProgramArgs(int argc, char** argv) {
    // Static, because qtArgv_ keeps a pointer to it; argc may be 0.
    static char unnamed[] = "tavlo";
    qtArgv_[0] = argc > 0 && argv[0] != nullptr ? argv[0] : unnamed;
    for (int i = 1; i < argc; ++i) user_ << QString::fromLocal8Bit(argv[i]);
}

void addHelpOption(QCommandLineParser& parser) {
    parser.addOption(QCommandLineOption({QStringLiteral("h"), QStringLiteral("help")},
                                        QStringLiteral("Show this help and exit.")));
}

void addVersionOption(QCommandLineParser& parser) {
    parser.addOption(QCommandLineOption({QStringLiteral("v"), QStringLiteral("version")},
                                        QStringLiteral("Show the version and exit.")));
}

QString helpText(const QCommandLineParser& parser, const QString& usage) {
    QString help = parser.helpText();
    // Qt begins with "Usage: " and the program as it was started.
    const QString started = QStringLiteral("Usage: ") + QCoreApplication::arguments().value(0);
    // A help text that opens differently is returned unchanged. Only the leading program path is
    // swapped, so the options Qt appends after it stay.
    if (help.startsWith(started))
        help.replace(0, started.size(), QStringLiteral("Usage: ") + usage);
    return help;
}

}  // namespace tavlo
