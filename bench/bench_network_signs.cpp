// Ten signs served at once: ten ser2net ports (raw TCP on localhost), each bridged to its own
// virtual sign, and a 200-cell download to every one of them, reported as the wall of the ten
// over the wall of one sign's download alone (the goal is 1.05 at most). Both walls are the
// built tavlo program's, from its start to its exit: one tavlo given ten --port, or, with
// TAVLO_BENCH_SEPARATE set or a program that serves one --port only, ten tavlo processes started
// together (the output says which).
#include "pty_sign.h"
#include "ser2net_bridge.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <utility>
#include <vector>

using namespace tavlo;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kCells = 200;
constexpr int kSigns = 10;
constexpr int kProgramTimeoutMs = 120000;
const QString kTavlo = QStringLiteral(TAVLO_BIN_DIR "/tavlo");

// 200 cells: full-width and half-width characters in turn.
QString cells() {
    QString text;
    for (int i = 0; i < kCells / 2; ++i) {
        text += QChar(u'中');
        text += QLatin1Char(static_cast<char>('a' + i % 26));
    }
    return text;
}

// A virtual sign behind its own ser2net, each frame's arrival timed.
struct BridgedSign {
    PtySign sign;
    test::Ser2netBridge bridge;
    quint16 port = 0;
    std::vector<Clock::time_point> arrivals;

    bool start() {
        QObject::connect(&sign, &PtySign::frameApplied,
                         [this](const QJsonObject&) { arrivals.push_back(Clock::now()); });
        port = test::freeLocalPort();
        return sign.isValid() && bridge.start(sign.path(), {{QStringLiteral("tcp"), port}});
    }
    QString address() const { return QStringLiteral("tcp://127.0.0.1:%1").arg(port); }
    // The smallest gap between frames' arrivals, and the frame it ends at (1-based).
    std::pair<double, std::size_t> smallestGap() const {
        std::pair<double, std::size_t> smallest{1e9, 0};
        for (std::size_t i = 1; i < arrivals.size(); ++i)
            smallest = std::min(
                smallest,
                {std::chrono::duration<double, std::milli>(arrivals[i] - arrivals[i - 1]).count(),
                 i + 1});
        return smallest;
    }
};

struct Outcome {
    double wallS = 0;
    bool ok = true;
};

// Runs the programs together, handling the signs' events meanwhile; the wall is the first
// start to the last exit.
Outcome runTogether(const std::vector<QStringList>& commands) {
    std::vector<std::unique_ptr<QProcess>> processes;
    QElapsedTimer wall;
    wall.start();
    for (const QStringList& args : commands) {
        processes.push_back(std::make_unique<QProcess>());
        processes.back()->start(kTavlo, args);
        processes.back()->closeWriteChannel();
    }
    auto running = [&] {
        return std::any_of(processes.begin(), processes.end(),
                           [](const auto& p) { return p->state() != QProcess::NotRunning; });
    };
    while (running() && wall.elapsed() < kProgramTimeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    Outcome o;
    o.wallS = static_cast<double>(wall.nsecsElapsed()) / 1e9;
    for (const auto& p : processes) {
        if (p->state() != QProcess::NotRunning) {
            p->kill();
            p->waitForFinished();
        }
        if (p->exitStatus() != QProcess::NormalExit || p->exitCode() != 0) {
            o.ok = false;
            std::printf("  tavlo failed (exit %d): %s\n", p->exitCode(),
                        p->readAllStandardError().constData());
        }
    }
    return o;
}

// Whether the program serves several --port at once: a clock setting to two signs given as two
// --port reaches both (a program that keeps only the last --port reaches one).
bool takesSeveralPorts(BridgedSign& a, BridgedSign& b) {
    const Outcome o = runTogether({{QStringLiteral("clock"), QStringLiteral("--port"), a.address(),
                                    QStringLiteral("--port"), b.address()}});
    return o.ok && !a.sign.frames().empty() && !b.sign.frames().empty();
}

void report(const char* who, const Outcome& o, const std::vector<BridgedSign*>& signs) {
    std::size_t fewest = kCells, most = 0;
    std::pair<double, std::size_t> smallestGap{1e9, 0};
    for (const BridgedSign* s : signs) {
        fewest = std::min(fewest, s->sign.frames().size());
        most = std::max(most, s->sign.frames().size());
        smallestGap = std::min(smallestGap, s->smallestGap());
    }
    std::printf(
        "  %-34s wall %.3f s = %.4f of %d x 0.1 s   frames per sign %zu..%zu   smallest gap at a "
        "sign %.1f ms (before frame %zu)%s\n",
        who, o.wallS, o.wallS / (kCells * 0.1), kCells, fewest, most, smallestGap.first,
        smallestGap.second, o.ok ? "" : "   (a download failed)");
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    std::vector<std::unique_ptr<BridgedSign>> signs;
    // Ten signs, one alone, two to ask the program whether it serves several.
    for (int i = 0; i < kSigns + 3; ++i) {
        signs.push_back(std::make_unique<BridgedSign>());
        if (!signs.back()->start()) {
            std::printf("set-up failed: %s\n", qPrintable(signs.back()->bridge.error()));
            return 1;
        }
    }
    const QString text = cells();
    const QStringList send = {QStringLiteral("send"), QStringLiteral("--glyphs"),
                              QStringLiteral("system"), QStringLiteral("--size"),
                              QStringLiteral("16")};

    std::printf("%d cells to each sign over localhost ser2net (raw TCP), the tavlo program\n",
                kCells);
    // One sign alone, on a port of its own.
    BridgedSign& alone = *signs[kSigns];
    const Outcome one =
        runTogether({QStringList(send) << QStringLiteral("--port") << alone.address() << text});
    report("one sign", one, {&alone});

    std::vector<BridgedSign*> ten;
    for (int i = 0; i < kSigns; ++i) ten.push_back(signs[static_cast<std::size_t>(i)].get());
    const bool together = qEnvironmentVariableIsEmpty("TAVLO_BENCH_SEPARATE") &&
                          takesSeveralPorts(*signs[kSigns + 1], *signs[kSigns + 2]);
    std::vector<QStringList> commands;
    if (together) {
        QStringList args = send;
        for (const BridgedSign* s : ten) args << QStringLiteral("--port") << s->address();
        commands.push_back(args << text);
    } else {
        for (const BridgedSign* s : ten)
            commands.push_back(QStringList(send)
                               << QStringLiteral("--port") << s->address() << text);
    }
    const Outcome all = runTogether(commands);
    report(together ? "ten signs, one tavlo, ten --port" : "ten signs, ten tavlo processes", all,
           ten);
    std::printf("  ten signs' wall / one sign's wall = %.4f (goal <= 1.05)\n",
                all.wallS / one.wallS);
    return 0;
}
