#include "stop_signals.h"

#include <QSocketNotifier>

#include <fcntl.h>
#include <unistd.h>
#include <csignal>

namespace tavlo::cli {

namespace {

// Written by the handler, read by the event loop: the only thing a handler may safely do.
int signalPipe[2] = {-1, -1};

void onSignal(int number) {
    const auto byte = static_cast<unsigned char>(number);
    [[maybe_unused]] const ssize_t n = ::write(signalPipe[1], &byte, 1);
}

// A hang-up (the ssh session or terminal went away) ends a command as a termination does.
constexpr int kHandled[] = {SIGINT, SIGTERM, SIGHUP};

}  // namespace

void ignoreBrokenPipes() {
    std::signal(SIGPIPE, SIG_IGN);
}

struct StopSignals::Impl {
    std::function<void()> onStop;
    std::unique_ptr<QSocketNotifier> notifier;
    int status = 0;
};

StopSignals::StopSignals(std::function<void()> onStop) : impl_(std::make_unique<Impl>()) {
    impl_->onStop = std::move(onStop);
    if (::pipe(signalPipe) != 0) return;  // then the signals keep their default action
    for (const int fd : signalPipe) {
        ::fcntl(fd, F_SETFD, FD_CLOEXEC);
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    }
    impl_->notifier = std::make_unique<QSocketNotifier>(signalPipe[0], QSocketNotifier::Read);
    QObject::connect(impl_->notifier.get(), &QSocketNotifier::activated, [impl = impl_.get()] {
        unsigned char number = 0;
        while (::read(signalPipe[0], &number, 1) == 1) {
            if (impl->status == 0) impl->status = 128 + number;
        }
        if (impl->onStop) impl->onStop();
    });
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int number : kHandled) ::sigaction(number, &action, nullptr);
}

StopSignals::~StopSignals() {
    for (const int number : kHandled) std::signal(number, SIG_DFL);
    impl_->notifier.reset();
    for (int& fd : signalPipe) {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
}

int StopSignals::exitStatus() const {
    return impl_->status;
}

}  // namespace tavlo::cli
