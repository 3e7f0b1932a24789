// A UUCP lock file's contents, whatever another program wrote: reading its PID and judging it
// never crash and give one answer for one content; a PID is only ever one a process can have,
// and an owner that is no process ID holds the port whatever its age.
#include "port/port_hold.h"

#include <cstdint>
#include <cstdlib>

using namespace tavlo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray content(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const LockFilePid owner = readLockFilePid(content);
    if (!(owner == readLockFilePid(content))) std::abort();
    if (owner.owner == LockOwner::Named && (owner.pid < 1 || owner.pid > kHighestPid)) std::abort();
    if (owner.owner == LockOwner::Unknown &&
        judgeLockFile(content, false, 3'600'000) != LockFileVerdict::Held)
        std::abort();
    for (const bool alive : {false, true}) {
        for (const qint64 ageMs : {qint64{0}, qint64{60'000}}) {
            if (judgeLockFile(content, alive, ageMs) != judgeLockFile(content, alive, ageMs))
                std::abort();
        }
    }
    return 0;
}
