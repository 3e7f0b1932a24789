// The pacing's cost and punctuality beside a reference writer, in one run: the transmission
// cycle writes 100 full-cell frames to a pseudo-terminal while a thread writes the same frame
// to another one and sleeps 0.1 s after each write (as a `time.sleep(0.1)` loop would). Once
// on an idle machine, once with one busy loop per core. For each writer: the gaps between its
// writes as it timed them itself (median, smallest, largest) and CPU / wall of its thread.
#include "hand_off_log.h"
#include "line_tap.h"
#include "protocol/command_packet.h"
#include "protocol/pacer.h"
#include "protocol/serial_link.h"
#include "protocol/transmission.h"
#include "recording_sink.h"

#include <QCoreApplication>

#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

using namespace tavlo;
using Clock = std::chrono::steady_clock;

namespace {

double threadCpuS() {
    timespec t{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

struct Run {
    std::vector<double> gapsMs;
    double cpuS = 0;
    double wallS = 0;
};

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

void report(const char* who, const Run& r) {
    std::vector<double> g = r.gapsMs;
    std::sort(g.begin(), g.end());
    const bool any = !g.empty();
    std::printf("  %-10s gaps %3zu  median %8.3f  min %8.3f  max %8.3f ms   CPU/wall %.4f\n", who,
                g.size(), median(g), any ? g.front() : 0.0, any ? g.back() : 0.0,
                r.wallS > 0 ? r.cpuS / r.wallS : 0.0);
}

// Writes `frame` `count` times to `path`, sleeping 0.1 s after each write.
Run sleepingWriter(const QString& path, const QByteArray& frame, int count) {
    Run r;
    const int fd = ::open(path.toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
    if (fd < 0) return r;
    const double cpu0 = threadCpuS();
    const Clock::time_point start = Clock::now();
    Clock::time_point last{};
    for (int i = 0; i < count; ++i) {
        if (::write(fd, frame.constData(), static_cast<size_t>(frame.size())) != frame.size())
            break;
        const Clock::time_point now = Clock::now();
        if (i > 0)
            r.gapsMs.push_back(std::chrono::duration<double, std::milli>(now - last).count());
        last = now;
        std::this_thread::sleep_for(std::chrono::milliseconds(Pacer::kFrameGapMs));
    }
    r.wallS = std::chrono::duration<double>(Clock::now() - start).count();
    r.cpuS = threadCpuS() - cpu0;
    ::close(fd);
    return r;
}

// The transmission cycle on this (the event loop's) thread.
Run pacedWriter(const QString& path, const QByteArray& frame, int count) {
    Run r;
    SerialLink link(path);
    link.applyStartValues();
    const test::HandOffLog handOffs(link.line());
    Pacer pacer;
    test::RecordingSink sink;
    CommandEnv env{link, pacer, sink};
    CommandSteps steps;
    steps.frames = [&](FrameWriter& out) {
        for (int i = 0; i < count; ++i) out.write(frame);
    };
    const double cpu0 = threadCpuS();
    const Clock::time_point start = Clock::now();
    if (runTransmission(env, steps) != CommandOutcome::Completed) std::printf("  (failed)\n");
    r.wallS = std::chrono::duration<double>(Clock::now() - start).count();
    r.cpuS = threadCpuS() - cpu0;
    r.gapsMs = handOffs.gapsMs();
    return r;
}

void phase(const char* name, unsigned busyLoops, int frames) {
    std::atomic<bool> stop{false};
    std::vector<std::thread> busy;
    for (unsigned i = 0; i < busyLoops; ++i) {
        busy.emplace_back([&stop] {
            volatile unsigned long spin = 0;
            while (!stop.load(std::memory_order_relaxed)) spin = spin + 1;
        });
    }
    test::LineTap ourLine;
    test::LineTap referenceLine;
    std::array<std::uint8_t, kFullCellBytes> glyph{};
    glyph.fill(0x5A);
    const QByteArray frame = fullCellPacket(0x1234, glyph);
    Run reference;
    std::thread referenceThread(
        [&] { reference = sleepingWriter(referenceLine.path(), frame, frames); });
    const Run ours = pacedWriter(ourLine.path(), frame, frames);
    referenceThread.join();
    stop = true;
    for (std::thread& t : busy) t.join();

    std::printf("%s (%u busy loops)\n", name, busyLoops);
    report("pacer", ours);
    report("reference", reference);
    std::printf("  median gap, pacer less reference: %+.3f ms\n",
                median(ours.gapsMs) - median(reference.gapsMs));
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int frames = argc > 1 ? std::atoi(argv[1]) : 100;
    phase("idle", 0, frames);
    phase("loaded", std::max(1u, std::thread::hardware_concurrency()), frames);
    return 0;
}
