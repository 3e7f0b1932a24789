#pragma once

#include "protocol/command_packet.h"
#include "protocol/transmission.h"

#include <QDateTime>

#include <functional>

namespace tavlo {

class Clock;

// The clock set fields of a local date-time; the weekday counts Monday 1 .. Sunday 7.
SignDateTime signDateTimeOf(const QDateTime& local);

QString displaySettingsDoneMessage();
QString clockSetDoneMessage();

// The display settings command: one frame built from the controls as they are when it is built.
CommandOutcome runDisplaySettings(CommandEnv& env,
                                  const std::function<DisplaySettings()>& readControls);

// The clock set command: one frame carrying the local date and time read when it is built.
CommandOutcome runClockSet(CommandEnv& env, const Clock& clock);

}  // namespace tavlo
