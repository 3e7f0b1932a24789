#pragma once

#include <QByteArray>
#include <QString>

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <pty.h>
#include <sched.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace tavlo::test {

// The far end of a pseudo-terminal read by a thread of its own, blocked in read(), that notes
// when the first byte of each frame arrives. Its clock does not depend on the event loop of
// the program under test (a window repainting, a timer firing late), so the gaps it measures are
// the gaps on the line. Frames are split by their length byte; nothing else is checked.
class LineTap {
  public:
    using Clock = std::chrono::steady_clock;
    // The far end is a witness, not the measure of the pacing (that is the writer's own
    // hand-off times, HandOffLog): a reader thread notes a frame late when the machine is busy
    // (28 ms late measured, under the sanitizers beside other builds), and the kernel passes a
    // pseudo-terminal's bytes on from a worker thread of its own. A late reading makes one gap
    // short and the next as much longer, so the witness sums each two consecutive gaps; such a
    // sum is short only by how late the reading that opens it was, which this bounds.
    static constexpr double kWitnessToleranceMs = 40.0;
    struct Frame {
        Clock::time_point start;  // arrival of its first byte
        QByteArray bytes;
    };

    LineTap() {
        char name[256] = {};
        termios raw{};
        cfmakeraw(&raw);
        cfsetispeed(&raw, B38400);
        cfsetospeed(&raw, B38400);
        if (::openpty(&master_, &slave_, name, &raw, nullptr) != 0) return;
        path_ = QString::fromLocal8Bit(name);
        ::fcntl(master_, F_SETFD, FD_CLOEXEC);
        ::fcntl(slave_, F_SETFD, FD_CLOEXEC);
        reader_ = std::thread([this] { run(); });
    }
    ~LineTap() {
        stop_ = true;
        if (reader_.joinable()) reader_.join();
        if (master_ >= 0) ::close(master_);
        if (slave_ >= 0) ::close(slave_);
    }
    LineTap(const LineTap&) = delete;
    LineTap& operator=(const LineTap&) = delete;

    bool isValid() const { return master_ >= 0; }
    const QString& path() const { return path_; }

    // The whole frames read so far.
    std::vector<Frame> frames() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return frames_;
    }
    // Bytes of a frame begun but not finished.
    qsizetype partialBytes() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return pending_.size();
    }
    // Milliseconds between the starts of consecutive frames.
    std::vector<double> gapsMs() const {
        const std::vector<Frame> f = frames();
        std::vector<double> gaps;
        for (std::size_t i = 1; i < f.size(); ++i) {
            gaps.push_back(
                std::chrono::duration<double, std::milli>(f[i].start - f[i - 1].start).count());
        }
        return gaps;
    }

    // The sums of each two consecutive gaps: frames i to i + 2.
    std::vector<double> pairedGapsMs() const {
        const std::vector<double> gaps = gapsMs();
        std::vector<double> sums;
        for (std::size_t i = 1; i < gaps.size(); ++i) sums.push_back(gaps[i - 1] + gaps[i]);
        return sums;
    }

  private:
    void run() {
        // Where the system lets it (root, or an rtprio limit), the reader runs before ordinary
        // work, so that a busy machine does not make it note a frame late.
        sched_param fifo{};
        fifo.sched_priority = 10;
        pthread_setschedparam(pthread_self(), SCHED_FIFO, &fifo);
        char buffer[4096];
        while (!stop_) {
            pollfd p{master_, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            const ssize_t n = ::read(master_, buffer, sizeof buffer);
            const Clock::time_point now = Clock::now();
            if (n <= 0) continue;
            std::lock_guard<std::mutex> lock(mutex_);
            for (ssize_t i = 0; i < n; ++i) {
                if (pending_.isEmpty()) pendingStart_ = now;
                pending_.append(buffer[i]);
                // Start byte, two fixed bytes, command, length; the frame is length + 5 bytes.
                if (pending_.size() >= 5 &&
                    pending_.size() == static_cast<unsigned char>(pending_[4]) + 5) {
                    frames_.push_back({pendingStart_, pending_});
                    pending_.clear();
                }
            }
        }
    }

    int master_ = -1;
    int slave_ = -1;
    QString path_;
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    std::vector<Frame> frames_;
    QByteArray pending_;
    Clock::time_point pendingStart_;
    std::thread reader_;
};

}  // namespace tavlo::test
