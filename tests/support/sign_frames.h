#pragma once

#include "pty_sign.h"

#include <QByteArray>

#include <vector>

namespace tavlo::test {

// The bytes of each frame the virtual sign took, in order: what two signs are compared by.
inline std::vector<QByteArray> rawFrames(const PtySign& sign) {
    std::vector<QByteArray> raw;
    for (const DecodedFrame& f : sign.frames()) raw.push_back(f.raw);
    return raw;
}

}  // namespace tavlo::test
