#include "protocol/line_output.h"

#include <windows.h>

namespace tavlo {

// Qt writes to a Windows port with overlapped I/O: a write is always taken, and what the line
// has not sent yet shows in the driver's output queue.
bool lineTakesData(NativePortHandle) {
    return true;
}

qint64 driverQueuedBytes(NativePortHandle handle) {
    DWORD errors = 0;
    COMSTAT status{};
    if (!::ClearCommError(handle, &errors, &status)) return 0;
    return static_cast<qint64>(status.cbOutQue);
}

bool meansDeviceGone(int code) {
    return code == ERROR_DEVICE_NOT_CONNECTED || code == ERROR_BAD_COMMAND;
}

}  // namespace tavlo
