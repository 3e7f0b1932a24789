#pragma once

#include <QtGlobal>

namespace tavlo {

// What the operating system says about an open TCP socket, by its descriptor (a file descriptor
// on Linux, a SOCKET on Windows).

// Bytes written to the socket that the peer has not acknowledged yet (sent or not); -1 when the
// system cannot tell.
qint64 unacknowledgedBytes(qintptr socket);

// Makes the system give up a connection whose written bytes stay unacknowledged for `ms`
// milliseconds, instead of retransmitting for many minutes. False where it cannot.
bool limitUnacknowledgedTime(qintptr socket, int ms);

// Makes the socket's close reset the connection, so that the system throws away what it still
// holds to send instead of sending it on after the close. False where it cannot.
bool discardUnsentOnClose(qintptr socket);

}  // namespace tavlo
