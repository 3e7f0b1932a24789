// --version and --help of every program: one version number, from the build, printed on the
// terminal; the windows answer without a display and without opening a window.

#include "run_program.h"

#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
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
