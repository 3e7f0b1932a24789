// The installed tree: `cmake --install` into a temporary prefix, then the programs run from there
// and find what they need beside them.

#include "run_program.h"
#include "test_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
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
    EXPECT_TRUE(help.out.startsWith(QStringLiteral("Usage: tavlo"))) << help.out.toStdString();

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

// The uncompressed contents of a file compressed as Debian wants it (gzip -9n: no file name and
// no time stamp in the header, so the package is reproducible), or nothing.
QByteArray gunzipDebianStyle(const QString& path) {
    const QByteArray bytes = readFile(path);
    if (bytes.size() < 10 || bytes[0] != '\x1f' || bytes[1] != '\x8b') return {};
    const bool hasName = (static_cast<unsigned char>(bytes[3]) & 0x08) != 0;
    if (hasName || bytes.mid(4, 4) != QByteArray(4, '\0')) return {};
    return runProgram(QStringLiteral("gzip"), {QStringLiteral("-dc"), path}).out.toUtf8();
}

// The licence, the changelog, a manual page per program and the metainfo of each edition.
TEST_F(InstalledTree, HoldsLicenceChangelogManPagesAndMetainfo) {
    const QByteArray copyright = readFile(path(QStringLiteral("share/doc/tavlo/copyright")));
    EXPECT_EQ(copyright, readFile(kSourceDir + QStringLiteral("/packaging/copyright")));
    EXPECT_TRUE(copyright.startsWith(
        "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"));
    // The project's licence, and each source of the font files with its own.
    for (const char* text :
         {"Upstream-Name: Tavlo\n", "Files: *\n", "License: GPL-2+\n", "GNU Unifont",
          "WenQuanYi Zen Hei", "OpenCC", "License: Apache-2.0\n",
          "License: GPL-2+ with Font exception\n", "/usr/share/common-licenses/GPL-2"}) {
        EXPECT_TRUE(copyright.contains(text)) << text;
    }
    const QByteArray licence = readFile(kSourceDir + QStringLiteral("/LICENSE"));
    EXPECT_TRUE(licence.contains("GNU GENERAL PUBLIC LICENSE"));
    EXPECT_TRUE(licence.contains("Version 2, June 1991"));

    const QByteArray changelog =
        gunzipDebianStyle(path(QStringLiteral("share/doc/tavlo/changelog.gz")));
    EXPECT_TRUE(changelog.startsWith("tavlo (" TAVLO_VERSION ") unstable; urgency=medium\n"))
        << changelog.toStdString();
    EXPECT_TRUE(changelog.contains("\n -- " TAVLO_MAINTAINER "  ")) << changelog.toStdString();

    for (const QString& program : kInstalledPrograms) {
        SCOPED_TRACE(program.toStdString());
        const QByteArray page =
            gunzipDebianStyle(path(QStringLiteral("share/man/man1/%1.1.gz").arg(program)));
        EXPECT_TRUE(page.startsWith(".TH " + program.toUpper().toUtf8() + " 1 "));
        EXPECT_TRUE(page.contains("\"Tavlo " TAVLO_VERSION "\""));
        EXPECT_TRUE(page.contains(".SH NAME\n" + program.toUtf8().replace("-", "\\-") + " \\- "));
    }

    for (const QString& edition : {QStringLiteral("tavlo204"), QStringLiteral("tavlo203")}) {
        SCOPED_TRACE(edition.toStdString());
        const QString id = QStringLiteral(TAVLO_APPSTREAM_PREFIX) + QLatin1Char('.') + edition;
        const QString metainfo = QString::fromUtf8(
            readFile(path(QStringLiteral("share/metainfo/%1.metainfo.xml").arg(id))));
        EXPECT_TRUE(metainfo.contains(QStringLiteral("<id>%1</id>").arg(id)));
        // The .desktop id it names is the entry installed beside it.
        const QString desktopId = edition + QStringLiteral(".desktop");
        EXPECT_TRUE(metainfo.contains(
            QStringLiteral("<launchable type=\"desktop-id\">%1</launchable>").arg(desktopId)));
        EXPECT_TRUE(QFile::exists(path(QStringLiteral("share/applications/") + desktopId)));
        EXPECT_TRUE(metainfo.contains(QStringLiteral("<name xml:lang=\"zh_CN\">")));
        EXPECT_TRUE(metainfo.contains(QStringLiteral("<summary xml:lang=\"zh_CN\">")));
        EXPECT_TRUE(metainfo.contains(QStringLiteral("<screenshot type=\"default\">")));
        EXPECT_TRUE(metainfo.contains(QStringLiteral("<release version=\"" TAVLO_VERSION "\"")));
    }
}

// The .deb, made once for the tests below by cpack from the build tree.
class DebianPackage : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        out_ = new QTemporaryDir;
        const ProgramResult pack = runProgram(
            QStringLiteral(TAVLO_CPACK_COMMAND),
            {QStringLiteral("--config"), kBuildDir + QStringLiteral("/CPackConfig.cmake"),
             QStringLiteral("-B"), out_->path()},
            300000);
        packError_ = pack.exitCode == 0 ? QString() : pack.out + pack.err;
        const QStringList debs = QDir(out_->path()).entryList({QStringLiteral("*.deb")});
        if (debs.size() == 1) deb_ = out_->filePath(debs.first());
    }
    static void TearDownTestSuite() {
        delete out_;
        out_ = nullptr;
    }
    void SetUp() override {
        ASSERT_TRUE(packError_.isEmpty()) << packError_.toStdString();
        ASSERT_FALSE(deb_.isEmpty());
    }
    static QString field(const char* name) {
        return runProgram(QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), deb_, name})
            .out.trimmed();
    }

    static inline QTemporaryDir* out_ = nullptr;
    static inline QString deb_;
    static inline QString packError_;
};

// The .deb holds the installed tree under /usr and names the run-time packages.
TEST_F(DebianPackage, HoldsTheTreeAndItsDependencies) {
    const QString depends = field("Depends");
    for (const char* package :
         {"libqt6widgets6", "libqt6serialport6", "qt6-qpa-plugins", "fonts-wqy-zenhei"}) {
        EXPECT_TRUE(depends.contains(QLatin1String(package)))
            << package << " missing in " << depends.toStdString();
    }
    // Without it, fcitx5 (the input method of many Chinese desktops) types no hanzi into the
    // windows.
    const QString recommends = field("Recommends");
    EXPECT_TRUE(recommends.contains(QStringLiteral("fcitx5-frontend-qt6")))
        << recommends.toStdString();
    // tar lists a name in the locale's characters and escapes what C cannot show (the guide's).
    const ProgramResult files = runProgram(QStringLiteral("dpkg-deb"), {QStringLiteral("-c"), deb_},
                                           30000, environmentIn(QStringLiteral("C.UTF-8")));
    QStringList entries{QStringLiteral("./usr/bin/tavlo -> ../lib/tavlo/tavlo"),
                        QStringLiteral("./usr/bin/Tavlo203 -> ../lib/tavlo/Tavlo203"),
                        QStringLiteral("./usr/lib/tavlo/HZK16s"),
                        QStringLiteral("./usr/lib/tavlo/") + kGuide,
                        QStringLiteral("./usr/share/applications/tavlo204.desktop"),
                        QStringLiteral("./usr/lib/udev/rules.d/60-tavlo-ch340.rules"),
                        QStringLiteral("./usr/share/doc/tavlo/copyright"),
                        QStringLiteral("./usr/share/doc/tavlo/changelog.gz")};
    for (const QString& program : kInstalledPrograms)
        entries << QStringLiteral("./usr/share/man/man1/%1.1.gz").arg(program);
    for (const QString& edition : {QStringLiteral("tavlo204"), QStringLiteral("tavlo203")})
        entries << QStringLiteral("./usr/share/metainfo/%1.%2.metainfo.xml")
                       .arg(QStringLiteral(TAVLO_APPSTREAM_PREFIX), edition);
    for (const QString& entry : entries)
        EXPECT_TRUE(files.out.contains(entry)) << entry.toStdString();
}

// Every package is named once in Depends: the Qt libraries come from dpkg-shlibdeps alone.
TEST_F(DebianPackage, NamesEachDependencyOnce) {
    QStringList names;
    for (const QString& entry : field("Depends").split(QLatin1Char(','))) {
        for (const QString& alternative : entry.split(QLatin1Char('|')))
            names << alternative.trimmed().section(QLatin1Char(' '), 0, 0);
    }
    ASSERT_FALSE(names.isEmpty());
    for (const QString& name : names)
        EXPECT_EQ(names.count(name), 1)
            << name.toStdString() << " in " << names.join(", ").toStdString();
}

// The packaged programs carry Debian's hardening, read from their ELF headers as hardening-check
// reads them: position-independent, relocations read-only and bound at start-up, stack frames
// guarded, libc calls checked; and stripped of the compilers' .comment notes.
TEST_F(DebianPackage, ProgramsAreHardenedAndStripped) {
#ifndef TAVLO_HARDENED
    GTEST_SKIP() << "a sanitizer build is built without the hardening flags, its sanitizers check "
                    "instead; the release build's package is checked in the dev suite";
#endif
    QTemporaryDir tree;
    ASSERT_TRUE(tree.isValid());
    const ProgramResult unpack =
        runProgram(QStringLiteral("dpkg-deb"), {QStringLiteral("-x"), deb_, tree.path()});
    ASSERT_EQ(unpack.exitCode, 0) << unpack.err.toStdString();
    const QString readelf = QStandardPaths::findExecutable(QStringLiteral("readelf"));
    ASSERT_FALSE(readelf.isEmpty()) << "readelf (binutils) builds the programs and reads them";
    for (const QString& program : kInstalledPrograms) {
        SCOPED_TRACE(program.toStdString());
        const QString file = tree.filePath(QStringLiteral("usr/lib/tavlo/") + program);
        // readelf's headings are translated: read them in the C locale.
        QProcess elf;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
        elf.setProcessEnvironment(env);
        elf.start(readelf,
                  {QStringLiteral("--wide"), QStringLiteral("--file-header"),
                   QStringLiteral("--program-headers"), QStringLiteral("--section-headers"),
                   QStringLiteral("--dynamic"), QStringLiteral("--dyn-syms"), file});
        ASSERT_TRUE(elf.waitForFinished(60000));
        ASSERT_EQ(elf.exitCode(), 0) << elf.readAllStandardError().toStdString();
        const QString o = QString::fromUtf8(elf.readAllStandardOutput());
        EXPECT_TRUE(o.contains(QRegularExpression(QStringLiteral("Type:\\s+DYN")))) << "PIE";
        EXPECT_TRUE(o.contains(QStringLiteral("GNU_RELRO"))) << "RELRO";
        EXPECT_TRUE(
            o.contains(QRegularExpression(QStringLiteral("\\((FLAGS|FLAGS_1)\\).*\\bNOW\\b"))))
            << "BIND_NOW";
        EXPECT_TRUE(o.contains(QStringLiteral("__stack_chk_fail"))) << "stack protector";
        EXPECT_TRUE(o.contains(QRegularExpression(QStringLiteral("__\\w+_chk\\b"))))
            << "_FORTIFY_SOURCE";
        EXPECT_FALSE(o.contains(QStringLiteral(" .comment "))) << ".comment section";
    }
}

// A maintainer a bug report can reach, and the version the programs print.
TEST_F(DebianPackage, NamesItsMaintainerAndVersion) {
    const QString maintainer = field("Maintainer");
    EXPECT_EQ(maintainer, QStringLiteral(TAVLO_MAINTAINER));
    EXPECT_TRUE(maintainer.contains(
        QRegularExpression(QStringLiteral("^[^<>]+ <[^@ ]+@[^@ .]+\\.[a-z.]+>$"))))
        << maintainer.toStdString();
    EXPECT_FALSE(maintainer.contains(QStringLiteral("localhost")));
    EXPECT_EQ(field("Version"), QStringLiteral(TAVLO_VERSION));
}

// Debian's own checker finds nothing to report at the error and warning levels.
TEST_F(DebianPackage, LintianReportsNoErrorOrWarning) {
    const QString lintian = QStringLiteral(TAVLO_LINTIAN);
    if (lintian.isEmpty()) GTEST_SKIP() << "lintian is not installed (apt-get install lintian)";
    const ProgramResult r = runProgram(
        lintian, {QStringLiteral("--fail-on"), QStringLiteral("error,warning"), deb_}, 300000);
    QStringList tags;
    for (const QString& line : r.out.split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("E: ")) || line.startsWith(QLatin1String("W: ")))
            tags << line;
    }
    EXPECT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    EXPECT_TRUE(tags.isEmpty()) << tags.join(QLatin1Char('\n')).toStdString();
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
        // The tests give the programs a runtime folder: Qt has nothing to note about it.
        EXPECT_FALSE(window.readAllStandardError().contains("XDG_RUNTIME_DIR"));
    }
}
