/*
 * Asks the Linux kernel about an open serial device through its file descriptor, keeping no state
 * between calls.
 */
#include "protocol/line_output.h"

#include <cerrno>

#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>

namespace tavlo {

bool lineTakesData(NativePortHandle handle) {
    pollfd p{handle, POLLOUT, 0};
    // The zero timeout makes poll() answer at once instead of waiting for room.
    return ::poll(&p, 1, 0) == 1 && (p.revents & POLLOUT) != 0;
}

qint64 driverQueuedBytes(NativePortHandle handle) {
    int queued = 0;
    if (::ioctl(handle, TIOCOUTQ, &queued) != 0) return 0;
    return queued;
}

bool meansDeviceGone(int code) {
    return code == ENOTTY || code == EIO || code == ENODEV || code == ENXIO;
}

}  // namespace tavlo
