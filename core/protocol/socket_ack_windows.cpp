#include "protocol/socket_ack.h"

// clang-format off
#include <winsock2.h>
#include <ws2tcpip.h>
#include <mstcpip.h>
// clang-format on

namespace tavlo {

namespace {

// From the Windows SDK's mstcpip.h (MinGW's headers lack them): the TCP_INFO_v0 layout, the
// ioctl that fills it, and the retransmission limit in milliseconds.
struct TcpInfoV0 {
    int state;
    ULONG mss;
    ULONG64 connectionTimeMs;
    BOOLEAN timestampsEnabled;
    ULONG rttUs;
    ULONG minRttUs;
    ULONG bytesInFlight;
    ULONG cwnd;
    ULONG sndWnd;
    ULONG rcvWnd;
    ULONG rcvBuf;
    ULONG64 bytesOut;
    ULONG64 bytesIn;
    ULONG bytesReordered;
    ULONG bytesRetrans;
    ULONG fastRetrans;
    ULONG dupAcksIn;
    ULONG timeoutEpisodes;
    UCHAR synRetrans;
};
constexpr DWORD kSioTcpInfo = _WSAIORW(IOC_VENDOR, 39);
constexpr int kTcpMaxRtMs = 16;

}  // namespace

qint64 unacknowledgedBytes(qintptr socket) {
    // SIO_TCP_INFO (Windows 10 1703 and later): BytesInFlight are sent and not acknowledged;
    // what Winsock still holds unsent is not in the kernel's answer, so a socket whose send
    // buffer was set to 0 by the caller keeps that part in the application's own buffer.
    DWORD version = 0;
    TcpInfoV0 info{};
    DWORD returned = 0;
    if (::WSAIoctl(static_cast<SOCKET>(socket), kSioTcpInfo, &version, sizeof version, &info,
                   sizeof info, &returned, nullptr, nullptr) != 0)
        return -1;
    return static_cast<qint64>(info.bytesInFlight);
}

bool limitUnacknowledgedTime(qintptr socket, int ms) {
    // TCP_MAXRTMS: the longest time a segment is retransmitted before the connection is given up.
    const DWORD value = static_cast<DWORD>(ms);
    return ::setsockopt(static_cast<SOCKET>(socket), IPPROTO_TCP, kTcpMaxRtMs,
                        reinterpret_cast<const char*>(&value), sizeof value) == 0;
}

bool discardUnsentOnClose(qintptr socket) {
    // A linger of zero seconds: closesocket() resets the connection and drops what is unsent.
    const LINGER reset{1, 0};
    return ::setsockopt(static_cast<SOCKET>(socket), SOL_SOCKET, SO_LINGER,
                        reinterpret_cast<const char*>(&reset), sizeof reset) == 0;
}

}  // namespace tavlo
