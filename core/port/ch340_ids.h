#pragma once

#include <QtGlobal>

#include <algorithm>
#include <array>

namespace tavlo {

// The USB ids of WCH's CH340 serial adapters, the ones the sign hangs on: vendor 1a86, products
// 7523 and 5523.
constexpr quint16 kWchVendorId = 0x1a86;
constexpr std::array<quint16, 2> kCh340ProductIds{0x7523, 0x5523};

constexpr bool isCh340Ids(quint16 vendor, quint16 product) {
    return vendor == kWchVendorId && std::find(kCh340ProductIds.begin(), kCh340ProductIds.end(),
                                               product) != kCh340ProductIds.end();
}

}  // namespace tavlo
