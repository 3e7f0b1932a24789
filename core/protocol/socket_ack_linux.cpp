#include "protocol/socket_ack.h"

#include <linux/sockios.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/ioctl.h>
#include <sys/socket.h>

namespace tavlo {

qint64 unacknowledgedBytes(qintptr socket) {
    // SIOCOUTQ on a TCP socket counts the send queue: bytes not sent and bytes sent but not
    // acknowledged (tcpi_unacked of TCP_INFO counts segments, not bytes).
    int queued = 0;
    if (::ioctl(static_cast<int>(socket), SIOCOUTQ, &queued) != 0) return -1;
    return queued;
}

bool limitUnacknowledgedTime(qintptr socket, int ms) {
    const unsigned int value = static_cast<unsigned int>(ms);
    return ::setsockopt(static_cast<int>(socket), IPPROTO_TCP, TCP_USER_TIMEOUT, &value,
                        sizeof value) == 0;
}

bool discardUnsentOnClose(qintptr socket) {
    // A linger of zero seconds: close() sends a reset and drops the send queue.
    const linger reset{1, 0};
    return ::setsockopt(static_cast<int>(socket), SOL_SOCKET, SO_LINGER, &reset, sizeof reset) == 0;
}

}  // namespace tavlo
