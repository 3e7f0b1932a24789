#pragma once

#include <QtGlobal>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <deque>
#include <random>
#include <thread>
#include <vector>

namespace tavlo::test {

// A TCP proxy on localhost between a line and its server, on its own thread over plain
// sockets, with one fault: each segment toward the server held back a random 0-50 ms (seeded,
// order kept); reading stopped behind a small receive buffer, so the bytes beyond it stay
// unacknowledged; or the connection reset once a given number of bytes has passed.
class FaultProxy {
  public:
    enum class Fault { Jitter, StopReading, DropAfter };
    static constexpr int kMaxDelayMs = 50;
    static constexpr int kSmallReceiveBuffer = 4096;

    FaultProxy(quint16 serverPort, Fault fault, unsigned seed = 1, qint64 dropAfter = 0)
        : serverPort_(serverPort), fault_(fault), random_(seed), dropAfter_(dropAfter) {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        if (fault_ == Fault::StopReading) {
            int size = kSmallReceiveBuffer;
            ::setsockopt(listener_, SOL_SOCKET, SO_RCVBUF, &size, sizeof size);
        }
        sockaddr_in a = loopback(0);
        socklen_t len = sizeof a;
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
            ::listen(listener_, 4) != 0 ||
            ::getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &len) != 0)
            return;
        port_ = ntohs(a.sin_port);
        thread_ = std::thread([this] { run(); });
    }
    ~FaultProxy() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        for (int fd : {listener_, client_, server_})
            if (fd >= 0) ::close(fd);
    }
    // 0 when the proxy could not listen.
    quint16 port() const { return port_; }
    // Bytes the proxy's socket took from the line and holds unread (stopped reading).
    qint64 heldUnread() const { return held_; }
    qint64 forwarded() const { return forwarded_; }

  private:
    static sockaddr_in loopback(quint16 port) {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(port);
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        return a;
    }
    using Clock = std::chrono::steady_clock;
    struct Segment {
        Clock::time_point due;
        std::vector<char> bytes;
    };

    void run() {
        pollfd l{listener_, POLLIN, 0};
        while (!stop_ && ::poll(&l, 1, 10) <= 0) {
        }
        if (stop_) return;
        client_ = ::accept(listener_, nullptr, nullptr);
        server_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in s = loopback(serverPort_);
        if (::connect(server_, reinterpret_cast<sockaddr*>(&s), sizeof s) != 0) return;
        std::deque<Segment> queue;
        std::uniform_int_distribution<int> delay(0, kMaxDelayMs);
        std::vector<char> buffer(65536);
        bool lineClosed = false;
        while (!stop_) {
            if (fault_ == Fault::StopReading) {
                int n = 0;
                ::ioctl(client_, FIONREAD, &n);
                held_ = n;
                // The server's answers still reach the line.
                pollfd p{server_, POLLIN, 0};
                if (::poll(&p, 1, 10) > 0) {
                    const ssize_t got = ::read(server_, buffer.data(), buffer.size());
                    if (got <= 0) return;
                    (void)!::write(client_, buffer.data(), static_cast<size_t>(got));
                }
                continue;
            }
            // After the line closed, what is held back still goes on, late as it was due.
            if (lineClosed && queue.empty()) return;
            pollfd p[2] = {{lineClosed ? -1 : client_, POLLIN, 0}, {server_, POLLIN, 0}};
            if (::poll(p, 2, 1) < 0) return;
            if (p[0].revents & (POLLIN | POLLHUP)) {
                const ssize_t got = ::read(client_, buffer.data(), buffer.size());
                if (got <= 0) {
                    lineClosed = true;
                    continue;
                }
                if (fault_ == Fault::DropAfter && forwarded_ + got > dropAfter_) {
                    const auto part = static_cast<size_t>(dropAfter_ - forwarded_);
                    (void)!::write(server_, buffer.data(), part);
                    forwarded_ += static_cast<qint64>(part);
                    reset(client_);
                    ::close(server_);
                    server_ = -1;
                    return;
                }
                Clock::time_point due = Clock::now();
                if (fault_ == Fault::Jitter) due += std::chrono::milliseconds(delay(random_));
                if (!queue.empty() && queue.back().due > due) due = queue.back().due;
                queue.push_back({due, {buffer.begin(), buffer.begin() + got}});
            }
            if (p[1].revents & (POLLIN | POLLHUP)) {
                const ssize_t got = ::read(server_, buffer.data(), buffer.size());
                if (got <= 0) return;
                if (!lineClosed) (void)!::write(client_, buffer.data(), static_cast<size_t>(got));
            }
            while (!queue.empty() && queue.front().due <= Clock::now()) {
                const std::vector<char>& b = queue.front().bytes;
                (void)!::write(server_, b.data(), b.size());
                forwarded_ += static_cast<qint64>(b.size());
                queue.pop_front();
            }
        }
    }
    // Closed with a reset, as a converter that lost power or a broken path is seen.
    static void reset(int& fd) {
        linger hard{1, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
        ::close(fd);
        fd = -1;
    }

    quint16 serverPort_;
    Fault fault_;
    std::mt19937 random_;
    qint64 dropAfter_;
    int listener_ = -1;
    int client_ = -1;
    int server_ = -1;
    quint16 port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<qint64> held_{0};
    std::atomic<qint64> forwarded_{0};
    std::thread thread_;
};

}  // namespace tavlo::test
