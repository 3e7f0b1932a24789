// The CLI on a sign behind a real ser2net: the frames the sign stores are the ones a local line
// gives it, the outcome says how far they provably got, and a port nobody listens on ends the
// command on its error path naming the address.
#include "pty_sign.h"
#include "run_program.h"
#include "ser2net_bridge.h"
#include "sign_frames.h"
#include "test_certificates.h"
#include "wait_until.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <memory>
#include <vector>

using namespace tavlo;
using namespace tavlo::test;

namespace {

// The unnamed namespace gives each test file a kTavlo of its own, so the equal names do not clash
// at link time.
const QString kTavlo = QStringLiteral(TAVLO_BIN_DIR "/tavlo");

// The expected frames are not written down here. The same command is first run on a local sign,
// and what that sign stored is the measure for both network rows.
TEST(CliNetwork, SendOverSer2netStoresTheFramesOfALocalLine) {
    // What the sign gets from a local line is what it must get over the network.
    const QStringList command = {"send", "--glyphs", "system", "--size", "16", "中A"};
    PtySign local;
    ASSERT_TRUE(local.isValid()) << local.error().toStdString();
    // The copy is needed because << appends to the list itself, and the rows below use the same
    // command with other addresses.
    const ProgramResult direct =
        runProgram(kTavlo, QStringList(command) << "--port" << local.path());
    ASSERT_EQ(direct.exitCode, 0) << direct.err.toStdString();
    // Without this, a command that sent nothing at all would pass, as two empty lists compare
    // equal.
    ASSERT_FALSE(local.frames().empty());

    struct Row {
        const char* name;
        // What ser2net is told to accept on its port. It has to speak the same protocol as the
        // scheme tavlo is given below.
        const char* accepter;
        const char* scheme;
        const char* outcome;  // how far the frames provably got
    };
    const Row rows[] = {
        {"raw", "tcp", "tcp", "reached the converter"},
        // ser2net answers the line setup but sends no line-state reports: only what it
        // acknowledged is known.
        {"rfc2217", "telnet(rfc2217),tcp", "rfc2217", "reached the converter"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row gets a new sign and bridge, so the frames compared are this row's alone and
        // need no offset.
        PtySign sign;
        ASSERT_TRUE(sign.isValid()) << sign.error().toStdString();
        Ser2netBridge bridge;
        const quint16 port = freeLocalPort();
        ASSERT_TRUE(bridge.start(sign.path(), {{QString::fromLatin1(row.accepter), port}}))
            << bridge.error().toStdString();
        const QString address = QStringLiteral("%1://127.0.0.1:%2").arg(row.scheme).arg(port);
        const ProgramResult r = runProgram(kTavlo, QStringList(command) << "--port" << address);
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_TRUE(r.out.contains(QString::fromLatin1(row.outcome))) << r.out.toStdString();
        // ser2net may still be writing the last frame to the pseudo-terminal.
        waitUntil([&] { return sign.frames().size() >= local.frames().size(); });
        // The result of the wait is not checked, because frames that never came make this
        // comparison fail, with both lists to look at.
        EXPECT_EQ(rawFrames(sign), rawFrames(local));
        // Frames that match are not enough: the sign must not have turned down anything between
        // them either.
        EXPECT_EQ(sign.rejects().size(), 0u);
    }
}

TEST(CliNetwork, APortNobodyListensOnFailsNamingTheAddress) {
    // No bridge is started on this port, so the connection has nobody to answer it.
    const QString address = QStringLiteral("tcp://127.0.0.1:%1").arg(freeLocalPort());
    const ProgramResult r =
        runProgram(kTavlo, {"clock", "--port", address, "--time", "2024-12-25 23:59:08"});
    EXPECT_EQ(r.exitCode, 1) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(address)) << r.err.toStdString();
    // No completion may be printed for a clock setting that never left.
    EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
}

TEST(CliNetwork, NetworkOptionsAreReadOrRefused) {
    struct Case {
        const char* name;
        QStringList args;
        const char* onStderr;
    };
    // The hosts are never contacted: status 2 means the command line itself was refused. Each row
    // holds just the options in question, and the loop adds a valid clock command around them, so
    // nothing else can be the cause.
    const Case cases[] = {
        {"a port without its number", {"--port", "tcp://shop2"}, "--port takes"},
        {"a timeout of nothing", {"--port", "tcp://shop2:4001", "--timeout", "0"}, "--timeout"},
        {"a timeout in words", {"--port", "tcp://shop2:4001", "--timeout", "soon"}, "--timeout"},
        {"a certificate without its key",
         {"--port", "tls://shop2:4001", "--cert", "/nonexistent.pem"},
         "--cert and --key"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ProgramResult r = runProgram(kTavlo, QStringList{"clock"} << c.args << "--time"
                                                                        << "2024-12-25 23:59:08");
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_TRUE(r.err.contains(QString::fromLatin1(c.onStderr))) << r.err.toStdString();
    }
}

// Three signs at once: one on a local line, one behind ser2net's raw TCP, one behind RFC 2217.
// Each stores what a local line alone gives it, and stdout has an outcome line for each.
class CliSeveralSigns : public ::testing::Test {
  protected:
    // Builds three lists that the tests index together. signs[0] is local and has no bridge, so
    // bridges[i] serves signs[i + 1]: bridges[0] is the raw TCP one for signs[1], bridges[1] the
    // RFC 2217 one for signs[2]. A failed ASSERT here keeps the test body from running on a
    // half-built set.
    void SetUp() override {
        for (int i = 0; i < 3; ++i) {
            signs.push_back(std::make_unique<PtySign>());
            ASSERT_TRUE(signs.back()->isValid()) << signs.back()->error().toStdString();
        }
        const char* accepters[] = {"tcp", "telnet(rfc2217),tcp"};
        const char* schemes[] = {"tcp", "rfc2217"};
        ports << signs[0]->path();
        for (int i = 0; i < 2; ++i) {
            bridges.push_back(std::make_unique<Ser2netBridge>());
            const quint16 port = freeLocalPort();
            // The shift by one skips the local sign, whose own path is already in ports[0].
            ASSERT_TRUE(bridges.back()->start(signs[i + 1]->path(),
                                              {{QString::fromLatin1(accepters[i]), port}}))
                << bridges.back()->error().toStdString();
            ports << QStringLiteral("%1://127.0.0.1:%2").arg(QLatin1String(schemes[i])).arg(port);
        }
    }
    // What the command gives a sign on a local line of its own.
    std::vector<QByteArray> alone(const QStringList& command) {
        // A new sign for each call, so the frames returned belong to this command alone.
        PtySign local;
        const ProgramResult r =
            runProgram(kTavlo, QStringList(command) << "--port" << local.path());
        // EXPECT, because ASSERT returns without a value and so cannot be used in a function that
        // returns one.
        EXPECT_EQ(r.exitCode, 0) << r.failure().toStdString();
        return rawFrames(local);
    }
    // Waits until each of the first signCount signs holds count frames. The count is the total
    // since the sign was made, so a test that runs several commands adds what was there before. A
    // timeout is not reported here and shows in the comparison that follows.
    void waitForFrames(std::size_t count, std::size_t signCount = 3) {
        for (std::size_t i = 0; i < signCount; ++i)
            waitUntil([&] { return signs[i]->frames().size() >= count; });
    }
    // Repeats --port once for each sign. The order matters, as the tests expect the outcome lines
    // in the order of these options.
    QStringList portArgs() const {
        QStringList args;
        for (const QString& p : ports) args << "--port" << p;
        return args;
    }

    // Held by pointer because a sign is a QObject, which can be neither copied nor moved when the
    // vector grows. Members are destroyed in reverse order, so the bridges go before the signs
    // whose pseudo-terminals they serve.
    std::vector<std::unique_ptr<PtySign>> signs;
    std::vector<std::unique_ptr<Ser2netBridge>> bridges;
    QStringList ports;
};

TEST_F(CliSeveralSigns, EveryCommandServesEverySignAtOnce) {
    struct Row {
        const char* name;
        QStringList command;
        const char* done;  // on each sign's outcome line
    };
    // The rows run one after another on the same three signs. They cover system glyphs, glyphs
    // from the font files with paired digits, and the two commands that send no text.
    const Row rows[] = {
        {"send", {"send", "--glyphs", "system", "--size", "16", "中A12"}, "Character-downloading"},
        {"send from the font files",
         {"send", "--glyphs", "files", "--font-dir", TAVLO_BIN_DIR, "--digit-pairs", "繁體12A"},
         "Character-downloading"},
        {"settings", {"settings", "--speed", "20", "--clock-display", "off"}, "Display-setting"},
        {"clock", {"clock", "--time", "2024-12-25 23:59:08"}, "Time-correcting"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::vector<QByteArray> expected = alone(row.command);
        ASSERT_FALSE(expected.empty());
        // Frames from earlier rows stay in the signs, so each row notes where its own begin.
        // Settings and clock send one frame each: if a sign holds 8 frames before the settings
        // row, the clock row starts at 9.
        std::vector<std::size_t> before;
        for (const auto& sign : signs) before.push_back(sign->frames().size());
        const ProgramResult r = runProgram(kTavlo, QStringList(row.command) << portArgs());
        EXPECT_EQ(r.exitCode, 0) << r.failure().toStdString();
        // The first sign's count serves for all three, since each row sends them the same frames.
        waitForFrames(before[0] + expected.size());
        const QStringList lines = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        ASSERT_EQ(lines.size(), 3) << r.out.toStdString();
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(ports[i].toStdString());
            const std::vector<QByteArray> got = rawFrames(*signs[i]);
            // Compares the tail that this row added. With 8 frames before and 9 now, that is the
            // one at index 8.
            EXPECT_EQ(
                std::vector<QByteArray>(got.begin() + static_cast<long>(before[i]), got.end()),
                expected);
            EXPECT_EQ(signs[i]->rejects().size(), 0u);
            // A sign given with --port has no name, so its line starts with the port as it was
            // typed.
            EXPECT_TRUE(lines[i].startsWith(ports[i] + QStringLiteral(": 完成 done: ")))
                << lines[i].toStdString();
            EXPECT_TRUE(lines[i].contains(QString::fromLatin1(row.done))) << lines[i].toStdString();
        }
        // What the network signs provably got, as for one sign.
        EXPECT_FALSE(lines[0].contains(QStringLiteral("reached the converter")));
        // A local line has no converter in between, so this wording belongs to the two network
        // signs alone.
        EXPECT_TRUE(lines[1].contains(QStringLiteral("reached the converter")));
        EXPECT_TRUE(lines[2].contains(QStringLiteral("reached the converter")));
    }
}

// A signs file names the signs; one of them nobody listens for: that sign fails and says so under
// its name, the others still get everything, and the exit status is 1.
TEST_F(CliSeveralSigns, ASignThatFailsLeavesTheOthersToComplete) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Put between two working signs in the file, so that a program which gave up at the first
    // failure would leave "store" without its frames.
    const QString nobody = QStringLiteral("tcp://127.0.0.1:%1").arg(freeLocalPort());
    const QString list = dir.filePath(QStringLiteral("signs"));
    QFile f(list);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Covers the forms a line may take: a comment line, an empty line, a quoted name with a space
    // in it, and a comment behind an entry. The three values are filled in by a single arg() call,
    // so a percent sign inside one of them is not taken for a placeholder.
    f.write(QStringLiteral("# the shop\n门口 %1\n\n\"back room\" %2   # upstairs\nstore %3\n")
                .arg(ports[0], nobody, ports[1])
                .toUtf8());
    f.close();
    const QStringList command = {"send", "--glyphs", "system", "--size", "16", "AB"};
    const std::vector<QByteArray> expected = alone(command);
    const ProgramResult r = runProgram(kTavlo, QStringList(command) << "--signs" << list);
    // One failed sign is enough for status 1, although the other two were served completely.
    EXPECT_EQ(r.exitCode, 1) << r.failure().toStdString();
    // Two signs, not the default three: signs[2] is not in the file and gets nothing, so waiting
    // for it would run into the timeout.
    waitForFrames(expected.size(), 2);
    EXPECT_EQ(rawFrames(*signs[0]), expected);
    EXPECT_EQ(rawFrames(*signs[1]), expected);
    const QStringList lines = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3) << r.out.toStdString();
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("门口 (%1): 完成 done").arg(ports[0])))
        << lines[0].toStdString();
    // The quotes belong to the file's syntax and are gone from the name. The failed sign keeps its
    // place in the order of the file.
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("back room (%1): 失败 failed").arg(nobody)))
        << lines[1].toStdString();
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("store (%1): 完成 done").arg(ports[1])))
        << lines[2].toStdString();
    // The failure is on stderr as it happened, under the sign's name.
    EXPECT_TRUE(r.err.contains(QStringLiteral("back room (%1): ").arg(nobody)))
        << r.err.toStdString();
}

// Ctrl-C during a download to several signs: every sign stops at a frame boundary (whole frames
// only, each a beginning of the text's frames), each outcome line says stopped, exit 130.
TEST_F(CliSeveralSigns, AnInterruptStopsEverySignAtAFrameBoundary) {
    const QStringList command = {
        "send",   "--glyphs", "system",
        "--size", "16",       QStringLiteral("一二三四五六七八九十一二三四五六七八九十")};
    // Twenty characters make a frame each, which leaves plenty unsent when the signal goes out
    // after the third.
    const std::vector<QByteArray> expected = alone(command);
    const struct {
        const char* name;
        int signal;
        // 128 plus the number of the signal, as shells report it: SIGINT is 2 and gives 130,
        // SIGTERM is 15 and gives 143, SIGHUP is 1 and gives 129.
        int exitStatus;
    } rows[] = {{"SIGINT (Ctrl-C)", SIGINT, 130},
                {"SIGTERM", SIGTERM, 143},
                {"SIGHUP (the ssh session dropped)", SIGHUP, 129}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<std::size_t> before;
        for (const auto& sign : signs) before.push_back(sign->frames().size());
        // Run through QProcess directly, because the process id is needed while the program is
        // still sending.
        QProcess p;
        bool sent = false;
        // The signal is tied to the sign's progress and not to a delay, so it arrives mid-download
        // on a slow machine as well. Passing &p as the context ends the connection when p goes out
        // of scope. Otherwise the next row's frames would call a lambda that refers to variables
        // of this one.
        QObject::connect(signs[0].get(), &PtySign::frameApplied, &p, [&] {
            // Counts from this row's start: with 5 frames already there, the signal goes out at
            // the eighth. The flag keeps it to a single signal.
            if (!sent && signs[0]->frames().size() == before[0] + 3) {
                sent = true;
                ::kill(static_cast<pid_t>(p.processId()), row.signal);
            }
        });
        p.start(kTavlo, QStringList(command) << portArgs());
        p.closeWriteChannel();
        // The wait has to let the frameApplied handler above run, as that is what ends the program
        // early.
        waitUntil([&] { return p.state() == QProcess::NotRunning; }, 30000);
        ASSERT_EQ(p.state(), QProcess::NotRunning);
        EXPECT_TRUE(sent);
        // A process killed by the signal would be reported as CrashExit. NormalExit shows that the
        // program caught it, stopped its signs and chose the status itself.
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.exitCode(), row.exitStatus) << p.readAllStandardError().toStdString();
        const QString out = QString::fromUtf8(p.readAllStandardOutput());
        const QStringList lines = out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        ASSERT_EQ(lines.size(), 3) << out.toStdString();
        // ser2net may still be writing a frame it acknowledged: let it settle.
        waitUntil([] { return false; }, 300);
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(ports[i].toStdString());
            EXPECT_TRUE(lines[i].contains(QStringLiteral("已停止 stopped")))
                << lines[i].toStdString();
            const std::vector<QByteArray> all = rawFrames(*signs[i]);
            const std::vector<QByteArray> got(all.begin() + static_cast<long>(before[i]),
                                              all.end());
            // Fewer frames than the full text shows that the sign really was stopped. How many
            // fewer is left open, since the three signs do not advance in step.
            EXPECT_LT(got.size(), expected.size());
            // What arrived must be the beginning of the full sequence. With 4 frames received,
            // they are compared with the first 4 expected, so a gap, a repeat or a changed frame
            // fails.
            EXPECT_EQ(got, std::vector<QByteArray>(
                               expected.begin(), expected.begin() + static_cast<long>(got.size())));
            EXPECT_EQ(signs[i]->rejects().size(), 0u);
        }
    }
}

// A network sign registered as COM12 for the user: tavlo ports lists it (detection still finds
// only adapters), COM12 leads to it until it is removed, and a TLS sign's files are kept as whole
// paths.
TEST(CliPortsRegistered, ComNumberLeadsToTheRegisteredSign) {
    QTemporaryDir config;
    ASSERT_TRUE(config.isValid());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Points the program at an empty folder of its own, so the registrations of the user running
    // the test are neither read nor changed.
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
    // Each call is a new process, so a registration has to be kept on disk to be seen by the next
    // one.
    const auto tavlo = [&env](const QStringList& args) {
        return runProgram(kTavlo, args, 30000, env);
    };
    PtySign sign;
    ASSERT_TRUE(sign.isValid()) << sign.error().toStdString();
    Ser2netBridge bridge;
    const quint16 port = freeLocalPort();
    ASSERT_TRUE(bridge.start(sign.path(), {{QStringLiteral("tcp"), port}}))
        << bridge.error().toStdString();
    const QString address = QStringLiteral("tcp://127.0.0.1:%1").arg(port);
    // Run twice unchanged, before and after the removal, so the registration alone decides the
    // outcome.
    const QStringList clock = {"clock", "--port", "COM12", "--time", "2024-12-25 23:59:08"};

    ProgramResult r = tavlo({"ports", "add", "COM12", address});
    ASSERT_EQ(r.exitCode, 0) << r.failure().toStdString();
    r = tavlo({"ports", "add", "COM13", "tls://127.0.0.1:1", "--ca-file", "ca.pem"});
    ASSERT_EQ(r.exitCode, 0) << r.failure().toStdString();
    r = tavlo({"ports"});
    EXPECT_EQ(r.exitCode, 0) << r.failure().toStdString();
    // The leading spaces and the line break make this match the whole entry, with nothing listed
    // behind the address.
    EXPECT_TRUE(r.out.contains(QStringLiteral("  COM12  %1\n").arg(address)))
        << r.out.toStdString();
    // Registered as the relative "ca.pem" but listed with the folder the command ran in: from
    // /tmp/t it becomes /tmp/t/ca.pem. The entry then means the same file wherever tavlo is
    // started later.
    const QString caFile = QDir::current().absoluteFilePath(QStringLiteral("ca.pem"));
    EXPECT_TRUE(
        r.out.contains(QStringLiteral("  COM13  tls://127.0.0.1:1 ca-file=%1\n").arg(caFile)))
        << r.out.toStdString();
    EXPECT_FALSE(r.out.contains(QStringLiteral("端口检测成功，端口:COM12"))) << r.out.toStdString();

    r = tavlo(clock);
    EXPECT_EQ(r.exitCode, 0) << r.failure().toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("reached the converter"))) << r.out.toStdString();
    EXPECT_TRUE(waitUntil([&] { return sign.frames().size() == 1; }));

    // Status 2 is for options that do not go together and for a number outside the range, 1 for an
    // address that cannot be used and for a removal that finds nothing.
    const struct {
        const char* name;
        QStringList args;
        int exitCode;
    } refusals[] = {
        {"files for a sign without TLS", {"add", "COM14", "tcp://h:1", "--ca-file", "/ca.pem"}, 2},
        {"beyond the windows' ports", {"add", "COM17", "tcp://h:1"}, 2},
        {"an address that is none", {"add", "COM14", "tcp://h"}, 1},
        {"a number with nothing registered", {"remove", "COM15"}, 1},
    };
    for (const auto& c : refusals) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(tavlo(QStringList{"ports"} << c.args).exitCode, c.exitCode);
    }

    r = tavlo({"ports", "remove", "COM12"});
    EXPECT_EQ(r.exitCode, 0) << r.failure().toStdString();
    r = tavlo(clock);
    EXPECT_EQ(r.exitCode, 1) << r.failure().toStdString();
    // The old address must not turn up even in the error, which shows that the number no longer
    // leads there.
    EXPECT_FALSE(r.err.contains(address)) << r.err.toStdString();
    // Still the one frame from before the removal.
    EXPECT_EQ(sign.frames().size(), 1u);
}

// A TLS sign that asks for a client certificate, reached through its registration and through a
// signs file's line: each brings its files, as paths, to the connection.
TEST(CliPortsRegistered, TheTlsFilesOfARegistrationAndASignsLineAreUsed) {
    TestCertificates certs;
    ASSERT_TRUE(certs.make()) << certs.error().toStdString();
    QTemporaryDir config;
    ASSERT_TRUE(config.isValid());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
    PtySign sign, plain;
    ASSERT_TRUE(sign.isValid()) << sign.error().toStdString();
    Ser2netBridge bridge, plainBridge;
    const quint16 port = freeLocalPort();
    // With clientauth, ser2net asks the caller for a certificate, so a command that lost the
    // --cert and --key files on the way could not get through.
    const QString accepter = QStringLiteral("ssl(key=%1,cert=%2,clientauth),tcp")
                                 .arg(certs.path("server.key"), certs.path("server.crt"));
    ASSERT_TRUE(bridge.start(sign.path(), {{accepter, port, certs.authdir()}}))
        << bridge.error().toStdString();
    const quint16 plainPort = freeLocalPort();
    ASSERT_TRUE(plainBridge.start(plain.path(), {{QStringLiteral("tcp"), plainPort}}))
        << plainBridge.error().toStdString();
    const QString address = QStringLiteral("tls://localhost:%1").arg(port);

    ProgramResult r =
        runProgram(kTavlo,
                   {"ports", "add", "COM13", address, "--ca-file", certs.path("ca.crt"), "--cert",
                    certs.path("client.crt"), "--key", certs.path("client.key")},
                   30000, env);
    ASSERT_EQ(r.exitCode, 0) << r.failure().toStdString();
    // Names just COM13 and none of the three files, so they have to come from the registration.
    r = runProgram(kTavlo, {"clock", "--port", "COM13", "--time", "2024-12-25 23:59:08"}, 30000,
                   env);
    EXPECT_EQ(r.exitCode, 0) << r.failure().toStdString();
    EXPECT_TRUE(waitUntil([&] { return sign.frames().size() == 1; }));

    // The signs file lies beside the certificates and names them relatively.
    const QString list = certs.path("signs");
    QFile f(list);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The first line carries its TLS files as key=value words behind the address, and the second
    // shows that they apply to their own line alone.
    f.write(QStringLiteral("counter %1 ca-file=ca.crt cert=client.crt key=client.key\n"
                           "door tcp://127.0.0.1:%2\n")
                .arg(address)
                .arg(plainPort)
                .toUtf8());
    f.close();
    // Run without env, since the signs file gives the addresses and files itself and needs no
    // registration.
    r = runProgram(kTavlo, {"settings", "--signs", list, "--speed", "30"});
    EXPECT_EQ(r.exitCode, 0) << r.failure().toStdString();
    // The TLS sign already holds the clock frame, so settings makes its second. For the plain sign
    // it is the first.
    EXPECT_TRUE(waitUntil([&] { return sign.frames().size() == 2 && plain.frames().size() == 1; }));
    EXPECT_EQ(sign.model().speed(), 30);
    EXPECT_EQ(plain.model().speed(), 30);
}

// A registrations file edited by hand into something that is none is named with its line, and
// never overwritten: the registrations in it would be lost.
TEST(CliPortsRegistered, AFileThatIsNoneIsNamedAndKept) {
    QTemporaryDir config;
    ASSERT_TRUE(config.isValid());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
    ASSERT_TRUE(QDir().mkpath(config.filePath(QStringLiteral("tavlo"))));
    const QString path = config.filePath(QStringLiteral("tavlo/ports"));
    const QByteArray bad = "COM2 tcp://shop2:4001\nCOM3 shop3\n";
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bad);
    f.close();
    ProgramResult r = runProgram(kTavlo, {"ports", "add", "COM4", "tcp://shop4:4001"}, 30000, env);
    // Adding has to fail here, while the plain listing below only reports the bad line and still
    // ends in 0.
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("line 2"))) << r.err.toStdString();
    r = runProgram(kTavlo, {"ports"}, 30000, env);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(r.err.contains(QStringLiteral("line 2"))) << r.err.toStdString();
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Compared byte for byte, so even a rewrite that kept the valid entry would be noticed.
    EXPECT_EQ(f.readAll(), bad);
}

TEST(CliSigns, SignsAreGivenOneWay) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString bad = dir.filePath(QStringLiteral("bad"));
    QFile f(bad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("door COM3\nwindow\n");
    f.close();
    struct Case {
        const char* name;
        QStringList args;
        int exitCode;
        const char* onStderr;
    };
    // The first row names the bad file too, yet expects 2 and not 1: the conflict of options is
    // reported ahead of the file's contents. "COM3" and "com3" count as the same port, so repeats
    // are found by what a name means and not by its spelling. Trouble with the signs file itself
    // is status 1, because the command line was right.
    const Case cases[] = {
        {"--port and --signs", {"--port", "COM3", "--signs", bad}, 2, "not both"},
        {"a port twice", {"--port", "COM3", "--port", "com3"}, 2, "given twice"},
        {"a second --port that is none",
         {"--port", "COM3", "--port", "tcp://x"},
         2,
         "--port takes"},
        {"a signs file's bad line", {"--signs", bad}, 1, "line 2"},
        {"no signs file",
         {"--signs", dir.filePath(QStringLiteral("none"))},
         1,
         "Cannot read the signs file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ProgramResult r = runProgram(kTavlo, QStringList{"clock"} << c.args << "--time"
                                                                        << "2024-12-25 23:59:08");
        EXPECT_EQ(r.exitCode, c.exitCode) << r.failure().toStdString();
        EXPECT_TRUE(r.err.contains(QString::fromLatin1(c.onStderr))) << r.err.toStdString();
        // No outcome line for a sign may appear, not even for the good entry "door" that stands
        // before the bad line.
        EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
    }
}

}  // namespace
