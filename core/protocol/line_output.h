#pragma once

#include <QSerialPort>

#include <utility>

namespace tavlo {

// What QSerialPort::handle() returns on this platform (its own typedef is private).
using NativePortHandle = decltype(std::declval<const QSerialPort&>().handle());

// What the operating system says about the output side of an open serial device, by its native
// handle (a file descriptor on Linux, a HANDLE on Windows).

// Whether a write now would take at least one byte. A line whose output is stopped (a wedged
// adapter, a terminal held with flow control) takes none, and writing to it only fails.
bool lineTakesData(NativePortHandle handle);

// Bytes the driver holds that have not gone out on the wire yet; 0 when it cannot tell.
qint64 driverQueuedBytes(NativePortHandle handle);

// Whether a system error number on an open serial device means the device is gone. On Linux an
// unplugged USB adapter's tty is hung up: reads end, writes fail with EIO, and every terminal
// call (TIOCOUTQ, tcdrain, tcsetattr) fails with ENOTTY, whose text "Inappropriate ioctl for
// device" says nothing to a user who pulled the cable.
bool meansDeviceGone(int code);

}  // namespace tavlo
