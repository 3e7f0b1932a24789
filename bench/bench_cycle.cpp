// The cost of the transmission cycle itself: 50 frames to the virtual sign. The pacing sets the
// pace (50 x 0.1 s); the figures say how much the cycle adds to it and how idle the CPU stays.
//   wall / (50 x 0.1 s)   aim <= 1.01
//   CPU / wall            aim <= 0.02 (a busy processEvents() loop would be 1.00)

#include "protocol/command_packet.h"
#include "protocol/message_sink.h"
#include "protocol/pacer.h"
#include "protocol/serial_link.h"
#include "protocol/transmission.h"
#include "pty_sign.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <sys/resource.h>
#include <cstdio>
#include <cstdlib>

namespace {

class SilentSink final : public tavlo::MessageSink {
  public:
    void completion(const QString&) override {}
    void warning(const QString& text) override { std::fprintf(stderr, "%s\n", qPrintable(text)); }
};

double cpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int kFrames = argc > 1 ? std::atoi(argv[1]) : 50;
    tavlo::PtySign sign;
    tavlo::SerialLink link(sign.path());
    link.applyStartValues();
    tavlo::Pacer pacer;
    SilentSink sink;
    tavlo::CommandEnv env{link, pacer, sink};

    std::array<std::uint8_t, 32> glyph{};
    glyph.fill(0xA5);
    tavlo::CommandSteps steps;
    steps.frames = [&](tavlo::FrameWriter& out) {
        for (int i = 0; i < kFrames; ++i)
            out.write(tavlo::fullCellPacket(static_cast<std::uint16_t>(0x100 + 32 * i), glyph));
    };
    QElapsedTimer wall;
    const double cpu0 = cpuSeconds();
    wall.start();
    const tavlo::CommandOutcome outcome = tavlo::runTransmission(env, steps);
    const double wallSeconds = static_cast<double>(wall.nsecsElapsed()) / 1e9;
    const double cpu = cpuSeconds() - cpu0;
    QCoreApplication::processEvents();
    std::printf("cycle of %d frames: %s, sign decoded %zu\n", kFrames,
                outcome == tavlo::CommandOutcome::Completed ? "completed" : "FAILED",
                sign.frames().size());
    std::printf("wall %.3f s, wall / (%d x 0.1 s) = %.4f (aim <= 1.01)\n", wallSeconds, kFrames,
                wallSeconds / (kFrames * 0.1));
    std::printf("cpu %.4f s, cpu / wall = %.4f (aim <= 0.02)\n", cpu, cpu / wallSeconds);
    return outcome == tavlo::CommandOutcome::Completed ? 0 : 1;
}
