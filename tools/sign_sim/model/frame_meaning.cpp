/*
 * Judges the body of a frame that is already right in form: the command code picks one check,
 * which returns the first fault it meets, or nullopt when the sign can apply the body. The checks
 * index the body without testing its size, so the length byte must have been matched to the
 * command first, as the parser does. Nothing is kept between calls.
 */
#include "frame_meaning.h"

#include "protocol/cell_list.h"
#include "protocol/command_packet.h"

#include <chrono>

namespace tavlo {

namespace {

// Both nibbles must be decimal digits: 0x59 passes, 0x5A fails on its low one.
bool isBcd(std::uint8_t b) {
    return (b >> 4) <= 9 && (b & 0x0F) <= 9;
}

std::optional<RejectReason> cellFault(QByteArrayView body) {
    const int address = kSignGeometry.addressFrom(static_cast<std::uint8_t>(body[0]),
                                                  static_cast<std::uint8_t>(body[1]));
    // The two address bytes come off the count: a full cell's body of 34 bytes leaves 32 glyph
    // bytes.
    const auto glyphBytes = static_cast<int>(body.size()) - 2;
    if (!fitsInStore(address, glyphBytes)) return RejectReason::PastStore;
    return std::nullopt;
}

std::optional<RejectReason> settingsFault(QByteArrayView body) {
    if (static_cast<std::uint8_t>(body[0]) != 0x01) return RejectReason::WrongFixedByte;
    // The sign's own figures for its speeds, apart from kSignGeometry's that the senders read:
    // the oracle refuses a sender that strays from them.
    constexpr int kSlowest = 1;
    constexpr int kFastest = 99;
    static_assert(kSignGeometry.slowestSpeed == kSlowest && kSignGeometry.fastestSpeed == kFastest);
    const int speed = static_cast<std::uint8_t>(body[1]);
    if (speed < kSlowest || speed > kFastest) return RejectReason::SpeedOutOfRange;
    const int display = static_cast<std::uint8_t>(body[2]);
    if (display != 0x01 && display != 0x02) return RejectReason::WrongClockDisplay;
    return std::nullopt;
}

std::optional<RejectReason> clockFault(QByteArrayView body) {
    // Only the first six bytes are BCD; the weekday in byte 6 is a plain number and is compared
    // further down.
    for (int i = 0; i < 6; ++i) {
        if (!isBcd(static_cast<std::uint8_t>(body[i]))) return RejectReason::NotBcd;
    }
    const auto field = [&](int i) { return fromBcd(static_cast<std::uint8_t>(body[i])); };
    using namespace std::chrono;
    const year_month_day date{year{2000 + field(0)}, month{static_cast<unsigned>(field(1))},
                              day{static_cast<unsigned>(field(2))}};
    // ok() is false for month 0 or 13, day 0, 31 April, 29 February of a common year, ...
    if (!date.ok() || field(3) > 23 || field(4) > 59 || field(5) > 59)
        return RejectReason::ClockOutOfRange;
    const unsigned weekdaySent = static_cast<std::uint8_t>(body[6]);
    // Converting to sys_days needs a real date, hence the ok() test before it. The encoding is
    // always 1..7, so a weekday byte of 0 or 8 fails here too. For 29 February 2024, a Thursday,
    // only 4 passes.
    if (weekday{sys_days{date}}.iso_encoding() != weekdaySent) return RejectReason::WrongWeekday;
    return std::nullopt;
}

}  // namespace

std::optional<RejectReason> meaningFault(std::uint8_t commandCode, QByteArrayView body) {
    switch (commandCode) {
        case command::kDownload:
            return cellFault(body);
        case command::kDisplaySettings:
            return settingsFault(body);
        case command::kClockSet:
            return clockFault(body);
        default:
            return RejectReason::UnknownCommand;
    }
}

}  // namespace tavlo
