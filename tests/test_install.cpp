// The installed tree: `cmake --install` into a temporary prefix, then the programs run from there
// and find what they need beside them.

#include "run_program.h"
#include "test_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tavlo::test;

namespace {

const QString kBuildDir = QStringLiteral(TAVLO_BUILD_DIR);
const QString kSourceDir = QStringLiteral(TAVLO_SOURCE_DIR);
const QString kProgramDir = QStringLiteral("lib/tavlo");  // where the programs and their data live
const QStringList kInstalledPrograms =
    QString::fromUtf8(TAVLO_INSTALLED_PROGRAMS).split(QLatin1Char(','));
const QStringList kFontFiles{QStringLiteral("asc16"), QStringLiteral("HZK16.GBK"),
                             QStringLiteral("HZK16s"), QStringLiteral("FS16")};
const QString kGuide = QStringLiteral("USB驱动安装说明.html");

class InstalledTree : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(prefix_.isValid());
        const ProgramResult r = runProgram(
            QStringLiteral(TAVLO_CMAKE_COMMAND),
            {QStringLiteral("--install"), kBuildDir, QStringLiteral("--prefix"), prefix_.path()},
            120000);
        ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    }
    QString path(const QString& relative) const { return prefix_.filePath(relative); }

    QTemporaryDir prefix_;
};

}  // namespace

TEST_F(InstalledTree, ProgramsRunFromBinAndFindTheirFiles) {
    for (const QString& program : kInstalledPrograms) {
        SCOPED_TRACE(program.toStdString());
        const QFileInfo onPath(path(QStringLiteral("bin/") + program));
        EXPECT_TRUE(onPath.isSymLink());
        EXPECT_EQ(onPath.canonicalFilePath(),
                  QFileInfo(path(kProgramDir + QLatin1Char('/') + program)).canonicalFilePath());
        EXPECT_TRUE(onPath.isExecutable());
    }

    const ProgramResult help =
        runProgram(path(QStringLiteral("bin/tavlo")), {QStringLiteral("--help")});
    EXPECT_EQ(help.exitCode, 0) << help.err.toStdString();
    EXPECT_TRUE(help.out.startsWith(QStringLiteral("usage: tavlo"))) << help.out.toStdString();

    // The windows open the guide from their own folder.
    EXPECT_EQ(readFile(path(kProgramDir + QLatin1Char('/') + kGuide)),
              readFile(kSourceDir + QStringLiteral("/docs/") + kGuide));
}

// The font-file edition looks for its font files in its own folder: they are installed there,
// as the build wrote them.
TEST_F(InstalledTree, FontFilesLieBesideTheFontFileEdition) {
    ASSERT_TRUE(kInstalledPrograms.contains(QStringLiteral("Tavlo203")));
    const QString folder = QFileInfo(path(QStringLiteral("bin/Tavlo203"))).canonicalPath();
    ASSERT_FALSE(folder.isEmpty());
    EXPECT_EQ(folder, QFileInfo(path(kProgramDir)).canonicalFilePath());
    for (const QString& font : kFontFiles) {
        SCOPED_TRACE(font.toStdString());
        const QString installed = QDir(folder).filePath(font);
        ASSERT_TRUE(QFile::exists(installed));
        EXPECT_EQ(readFile(installed), readFile(kBuildDir + QStringLiteral("/bin/") + font));
    }
}

// The installed CLI reads the same files from the same folder: its picture is the one drawn
// from the folder of Tavlo203, and not the all-dark one of a folder without font files.
TEST_F(InstalledTree, InstalledCliDrawsFontFileGlyphsFromThatFolder) {
    const QString folder = QFileInfo(path(QStringLiteral("bin/Tavlo203"))).canonicalPath();
    QTemporaryDir empty;
    const auto render = [&](const QString& name, const QStringList& options) {
        const QString png = path(name);
        QStringList args{QStringLiteral("render"), QStringLiteral("--glyphs"),
                         QStringLiteral("files"), QStringLiteral("--png"), png};
        args << options << QStringLiteral("中A");
        const ProgramResult r = runProgram(path(QStringLiteral("bin/tavlo")), args);
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        return readFile(png);
    };
    const QByteArray beside = render(QStringLiteral("beside.png"), {});
    const QByteArray fromEdition =
        render(QStringLiteral("edition.png"), {QStringLiteral("--font-dir"), folder});
    const QByteArray fromNothing =
        render(QStringLiteral("nothing.png"), {QStringLiteral("--font-dir"), empty.path()});
    ASSERT_FALSE(beside.isEmpty());
    EXPECT_EQ(beside, fromEdition);
    EXPECT_NE(beside, fromNothing);
}

TEST_F(InstalledTree, DesktopIntegration) {
    for (const QString& icon : {QStringLiteral("tavlo204"), QStringLiteral("tavlo203")}) {
        for (int size : {16, 24, 32, 48, 64, 128, 256}) {
            const QString relative =
                QStringLiteral("share/icons/hicolor/%1x%1/apps/%2.png").arg(size).arg(icon);
            EXPECT_TRUE(QFile::exists(path(relative))) << relative.toStdString();
        }
        EXPECT_TRUE(QFile::exists(
            path(QStringLiteral("share/icons/hicolor/scalable/apps/%1.svg").arg(icon))));
        EXPECT_TRUE(QFile::exists(path(QStringLiteral("share/applications/%1.desktop").arg(icon))));
    }
    EXPECT_EQ(readFile(path(QStringLiteral("lib/udev/rules.d/60-tavlo-ch340.rules"))),
              readFile(kSourceDir + QStringLiteral("/packaging/60-tavlo-ch340.rules")));
}

// The .deb holds the installed tree under /usr and names the run-time packages.
TEST(DebianPackage, HoldsTheTreeAndItsDependencies) {
    QTemporaryDir out;
    const ProgramResult pack =
        runProgram(QStringLiteral(TAVLO_CPACK_COMMAND),
                   {QStringLiteral("--config"), kBuildDir + QStringLiteral("/CPackConfig.cmake"),
                    QStringLiteral("-B"), out.path()},
                   300000);
    ASSERT_EQ(pack.exitCode, 0) << pack.out.toStdString() << pack.err.toStdString();
    const QStringList debs = QDir(out.path()).entryList({QStringLiteral("*.deb")});
    ASSERT_EQ(debs.size(), 1);
    const QString deb = out.filePath(debs.first());

    const ProgramResult depends = runProgram(
        QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), deb, QStringLiteral("Depends")});
    for (const char* package :
         {"libqt6widgets6", "libqt6serialport6", "qt6-qpa-plugins", "fonts-wqy-zenhei"}) {
        EXPECT_TRUE(depends.out.contains(QLatin1String(package)))
            << package << " missing in " << depends.out.toStdString();
    }
    const ProgramResult files = runProgram(QStringLiteral("dpkg-deb"), {QStringLiteral("-c"), deb});
    for (const QString& entry :
         {QStringLiteral("./usr/bin/tavlo -> ../lib/tavlo/tavlo"),
          QStringLiteral("./usr/bin/Tavlo203 -> ../lib/tavlo/Tavlo203"),
          QStringLiteral("./usr/lib/tavlo/HZK16s"), QStringLiteral("./usr/lib/tavlo/") + kGuide,
          QStringLiteral("./usr/share/applications/tavlo204.desktop"),
          QStringLiteral("./usr/lib/udev/rules.d/60-tavlo-ch340.rules")}) {
        EXPECT_TRUE(files.out.contains(entry)) << entry.toStdString();
    }
}

// The two windows start from the installed tree (through their links in bin/) and keep running:
// their libraries and platform plugin are found, and nothing they do at start-up fails.
TEST_F(InstalledTree, WindowsStartFromTheInstalledTree) {
    for (const QString& program : {QStringLiteral("Tavlo204"), QStringLiteral("Tavlo203")}) {
        SCOPED_TRACE(program.toStdString());
        ASSERT_TRUE(kInstalledPrograms.contains(program));
        QProcess window;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        window.setProcessEnvironment(env);
        window.start(path(QStringLiteral("bin/") + program), {});
        ASSERT_TRUE(window.waitForStarted(10000));
        EXPECT_FALSE(window.waitForFinished(1500)) << window.readAllStandardError().toStdString();
        EXPECT_EQ(window.state(), QProcess::Running);
        window.kill();
        window.waitForFinished();
    }
}
