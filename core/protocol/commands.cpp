/*
 * Runs the two commands that send a single frame. Each fills a CommandSteps with a function that
 * writes the frame and one that gives the completion message, then hands both to runTransmission
 * and returns its outcome.
 */
#include "protocol/commands.h"

#include "protocol/clock.h"

namespace tavlo {

// All fields come from one QDateTime, so a caller that reads the clock once cannot mix two days
// around midnight.
SignDateTime signDateTimeOf(const QDateTime& local) {
    const QDate d = local.date();
    const QTime t = local.time();
    return SignDateTime{d.year(),   d.month(),  d.day(),      t.hour(),
                        t.minute(), t.second(), d.dayOfWeek()};
}

QString displaySettingsDoneMessage() {
    return QStringLiteral("显示设置完成。\r\nDisplay-setting is over.");
}

QString clockSetDoneMessage() {
    return QStringLiteral("时间校对完毕\r\nTime-correcting is over.");
}

CommandOutcome runDisplaySettings(CommandEnv& env,
                                  const std::function<DisplaySettings()>& readControls) {
    CommandSteps steps;
    // The lambda holds `readControls` by reference, so it must not outlive this call.
    steps.frames = [&](FrameWriter& out) { out.write(displaySettingsPacket(readControls())); };
    steps.completion = displaySettingsDoneMessage;
    return runTransmission(env, steps);
}

CommandOutcome runClockSet(CommandEnv& env, const Clock& clock) {
    CommandSteps steps;
    steps.frames = [&](FrameWriter& out) {
        out.write(clockSetPacket(signDateTimeOf(clock.now())));
    };
    steps.completion = clockSetDoneMessage;
    return runTransmission(env, steps);
}

}  // namespace tavlo
