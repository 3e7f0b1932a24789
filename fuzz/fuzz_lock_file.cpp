// A UUCP lock file's contents, whatever another program wrote: reading its PID and judging it
// never crash and give one answer for one content.
#include "port/port_hold.h"

#include <cstdint>
#include <cstdlib>

using namespace tavlo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray content(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const qint64 pid = lockFilePid(content);
    if (pid != lockFilePid(content)) std::abort();
    for (const bool alive : {false, true}) {
        for (const qint64 ageMs : {qint64{0}, qint64{60'000}}) {
            if (judgeLockFile(content, alive, ageMs) != judgeLockFile(content, alive, ageMs))
                std::abort();
        }
    }
    return 0;
}
