#include "transmission.h"

#include "message_sink.h"
#include "pacer.h"
#include "serial_error.h"
#include "serial_link.h"

namespace tavlo {

namespace {

// Thrown out of a pacing wait when the program closes during a command.
struct Closing {};

}  // namespace

void FrameWriter::write(const CommandPacket& frame) {
    env_.link.Output(frame);
    if (!env_.pacer.wait()) throw Closing{};
}

CommandOutcome runTransmission(CommandEnv& env, const CommandSteps& steps) {
    bool opened = false;
    auto placeTexts = [&]() -> std::pair<QString, QString> {
        return steps.place ? steps.place() : std::pair<QString, QString>{};
    };
    auto closeIfOurs = [&]() {
        if (!opened) return;
        opened = false;
        try {
            env.link.setPortOpen(false);
        } catch (...) {
            // Already failing: the first failure is the one to report.
        }
    };
    try {
        if (steps.prepare) steps.prepare();
        env.link.setPortOpen(true);
        opened = true;
        FrameWriter writer(env);
        if (steps.frames) steps.frames(writer);
        opened = false;
        env.link.setPortOpen(false);
        if (steps.completion) env.messages.completion(steps.completion());
        if (steps.cleanUp) steps.cleanUp();
        return CommandOutcome::Completed;
    } catch (const Closing&) {
        closeIfOurs();
        return CommandOutcome::Closing;
    } catch (const SerialError& e) {
        closeIfOurs();
        const auto [zh, en] = placeTexts();
        env.messages.serialFailure(e, serialErrorMessage(e, zh, en));
    } catch (const UserError& e) {
        closeIfOurs();
        const auto [zh, en] = placeTexts();
        env.messages.warning(stoppedMessage(e.chinese(), e.english(), zh, en));
    } catch (const std::exception& e) {
        closeIfOurs();
        const auto [zh, en] = placeTexts();
        const QString why = QString::fromLocal8Bit(e.what());
        env.messages.warning(stoppedMessage(why, why, zh, en));
    } catch (...) {
        closeIfOurs();
        const auto [zh, en] = placeTexts();
        env.messages.warning(
            stoppedMessage(QStringLiteral("未知错误"), QStringLiteral("unknown error"), zh, en));
    }
    return CommandOutcome::Failed;
}

}  // namespace tavlo
