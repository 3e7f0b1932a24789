// --version and --help of every program: one version number, from the build, printed on the
// terminal; the windows answer without a display and without opening a window.

#include "run_program.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>

#include <gtest/gtest.h>

using namespace tavlo::test;

namespace {

const QString kBinDir = QStringLiteral(TAVLO_BIN_DIR);
const QString kVersion = QStringLiteral(TAVLO_VERSION);

bool isWindow(const QString& program) {
    return program.startsWith(QLatin1String("Tavlo"));
}

// A window that opened Qt's xcb platform with no X server would abort: with DISPLAY empty, an
// answer proves the program never made its application object. The tools draw off screen.
ProgramResult runWithoutDisplay(const QString& program, const QStringList& args) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"),
               isWindow(program) ? QStringLiteral("xcb") : QStringLiteral("offscreen"));
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    p.setProcessEnvironment(env);
    p.start(kBinDir + QLatin1Char('/') + program, args);
    p.closeWriteChannel();
    if (!p.waitForFinished(20000)) {
        p.kill();
        p.waitForFinished();
        return {};
    }
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

const QStringList kPrograms{QStringLiteral("tavlo"), QStringLiteral("tavlo-sign-sim"),
                            QStringLiteral("tavlo-mkfont"), QStringLiteral("Tavlo204"),
                            QStringLiteral("Tavlo203")};

}  // namespace

TEST(ProgramOptions, EveryProgramPrintsTheOneVersion) {
    ASSERT_FALSE(kVersion.isEmpty());
    for (const QString& program : kPrograms) {
        for (const QString& option : {QStringLiteral("--version"), QStringLiteral("-v")}) {
            SCOPED_TRACE((program + QLatin1Char(' ') + option).toStdString());
            const ProgramResult r = runWithoutDisplay(program, {option});
            EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
            EXPECT_EQ(r.out, program + QLatin1Char(' ') + kVersion + QLatin1Char('\n'));
        }
    }
}

TEST(ProgramOptions, EveryProgramAnswersHelpOnTheTerminal) {
    for (const QString& program : kPrograms) {
        SCOPED_TRACE(program.toStdString());
        const ProgramResult r = runWithoutDisplay(program, {QStringLiteral("--help")});
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        const QString usage = r.out.section(QLatin1Char('\n'), 0, 0);
        EXPECT_TRUE(usage.startsWith(QStringLiteral("usage: "), Qt::CaseInsensitive))
            << r.out.toStdString();
        EXPECT_TRUE(usage.contains(program)) << usage.toStdString();
        EXPECT_TRUE(r.out.contains(QStringLiteral("--version"))) << r.out.toStdString();
    }
}

// Each subcommand's usage line can be typed as it stands: it names the subcommand.
TEST(ProgramOptions, SubcommandHelpNamesTheSubcommand) {
    for (const char* command : {"ports", "settings", "clock", "send", "render"}) {
        SCOPED_TRACE(command);
        const ProgramResult r =
            runWithoutDisplay(QStringLiteral("tavlo"), {QLatin1String(command), "--help"});
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_TRUE(r.out.startsWith(QStringLiteral("Usage: tavlo %1 [options]").arg(command)))
            << r.out.toStdString();
    }
}

// Every test and every program it starts has a private runtime folder, so Qt makes none of its
// own and prints no note about it.
TEST(ProgramOptions, TestsRunWithAPrivateRuntimeFolder) {
    const QString dir = qEnvironmentVariable("XDG_RUNTIME_DIR");
    ASSERT_FALSE(dir.isEmpty());
    const QFileInfo info(dir);
    EXPECT_TRUE(info.isDir());
    EXPECT_EQ(info.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                    QFile::ReadOther | QFile::WriteOther | QFile::ExeOther),
              QFile::Permissions());
    EXPECT_EQ(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation), dir);
}

namespace {

// The long options a help text lists: the option column of its "Options:" lines.
QSet<QString> helpOptions(const QString& help) {
    static const QRegularExpression line(QStringLiteral("^ {1,4}(?:-\\w, )?(--[a-z][a-z0-9-]*)"),
                                         QRegularExpression::MultilineOption);
    QSet<QString> options;
    for (auto it = line.globalMatch(help); it.hasNext();) options << it.next().captured(1);
    return options;
}

// Every option a program's help lists (`help`, what its --help printed), tavlo's with each
// command's.
QSet<QString> programHelpOptions(const QString& program, const QString& help) {
    QSet<QString> options = helpOptions(help);
    if (program != QLatin1String("tavlo")) return options;
    static const QRegularExpression command(QStringLiteral("^  ([a-z]+)\\b"),
                                            QRegularExpression::MultilineOption);
    const QString commands =
        help.section(QStringLiteral("Commands:\n"), 1).section(QStringLiteral("\n\n"), 0, 0);
    int seen = 0;
    for (auto it = command.globalMatch(commands); it.hasNext(); ++seen) {
        const QString name = it.next().captured(1);
        const ProgramResult r = runWithoutDisplay(program, {name, QStringLiteral("--help")});
        EXPECT_EQ(r.exitCode, 0) << name.toStdString() << r.err.toStdString();
        EXPECT_FALSE(r.out.contains(QStringLiteral("--help-all"))) << name.toStdString();
        options += helpOptions(r.out);
    }
    EXPECT_GE(seen, 6) << "the commands are listed under \"Commands:\"";
    return options;
}

// The long options a manual page documents: in its synopsis and in the heads of its option
// lists (the line after .TP), not where it only mentions another program's options.
QSet<QString> pageOptions(const QString& page) {
    QFile file(page);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << page.toStdString();
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    static const QRegularExpression option(QStringLiteral("--[a-z][a-z0-9-]*"));
    QSet<QString> options;
    QString section;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines[i].startsWith(QStringLiteral(".SH "))) section = lines[i].mid(4);
        const bool listHead = i > 0 && lines[i - 1] == QLatin1String(".TP");
        if (section != QLatin1String("SYNOPSIS") && !listHead) continue;
        QString text = lines[i];
        text.replace(QStringLiteral("\\-"), QStringLiteral("-"));
        for (auto it = option.globalMatch(text); it.hasNext();) options << it.next().captured(0);
    }
    return options;
}

}  // namespace

// The help and the manual page of each program name the same options, whichever of them gains
// one; none offers Qt's --help-all, and every usage line names the program as it is typed.
TEST(ProgramOptions, HelpAndManualPageListTheSameOptions) {
    for (const QString& program : kPrograms) {
        SCOPED_TRACE(program.toStdString());
        const ProgramResult help = runWithoutDisplay(program, {QStringLiteral("--help")});
        EXPECT_EQ(help.exitCode, 0) << help.err.toStdString();
        EXPECT_FALSE(help.out.contains(QStringLiteral("--help-all"))) << help.out.toStdString();
        EXPECT_TRUE(help.out.startsWith(QStringLiteral("Usage: ") + program + QLatin1Char(' ')))
            << help.out.toStdString();
        const QSet<QString> inHelp = programHelpOptions(program, help.out);
        const QSet<QString> inPage = pageOptions(
            QStringLiteral(TAVLO_SOURCE_DIR "/packaging/man/") + program + QStringLiteral(".1"));
        EXPECT_TRUE(inHelp.contains(QStringLiteral("--help")));
        for (const QString& o : inHelp)
            EXPECT_TRUE(inPage.contains(o)) << "not in the page: " << o.toStdString();
        for (const QString& o : inPage)
            EXPECT_TRUE(inHelp.contains(o)) << "not in the help: " << o.toStdString();
    }
}
