#pragma once

#include "frame_parser.h"

#include <QByteArrayView>

#include <cstdint>
#include <optional>

namespace tavlo {

// What is wrong with the body of a frame whose form is right (start, length, zero bytes, check
// byte), or nothing when the sign can apply it:
//   0x89  the cell must lie inside the 64 KiB store: address + glyph bytes <= 0x10000
//   0x8C  first byte 0x01, speed 1..99, clock display 0x01 (hidden) or 0x02 (shown)
//   0x62  every field two BCD digits; month 1..12, day 1..length of that month (the year is
//         2000 + the year byte), hour 0..23, minute and second 0..59; weekday 1..7 and the
//         weekday of that date (Monday 1 .. Sunday 7)
// `body` runs from after the length byte to before the two zero bytes.
std::optional<RejectReason> meaningFault(std::uint8_t command, QByteArrayView body);

}  // namespace tavlo
