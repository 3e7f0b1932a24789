#include "stop_signals.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <windows.h>

#include <atomic>

namespace tavlo::cli {

namespace {

// The console runs its handler on a thread of its own: it only posts the request to the
// program's event loop.
std::atomic<StopSignals::Impl*> current{nullptr};

constexpr int kInterruptStatus = 130;  // as for SIGINT
constexpr int kTerminateStatus = 143;  // as for SIGTERM

}  // namespace

// Windows has no SIGPIPE: a write to a closed pipe only fails.
void ignoreBrokenPipes() {}

struct StopSignals::Impl {
    std::function<void()> onStop;
    std::atomic<int> status{0};
};

namespace {

BOOL WINAPI onConsoleEvent(DWORD event) {
    StopSignals::Impl* impl = current.load();
    if (!impl) return FALSE;
    int expected = 0;
    impl->status.compare_exchange_strong(
        expected, event == CTRL_C_EVENT ? kInterruptStatus : kTerminateStatus);
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [] {
            if (StopSignals::Impl* now = current.load(); now && now->onStop) now->onStop();
        },
        Qt::QueuedConnection);
    // Closing the console ends the process when this returns: give the command its moment to
    // finish the frame on its way and release the port.
    if (event == CTRL_CLOSE_EVENT) ::Sleep(500);
    return TRUE;
}

}  // namespace

StopSignals::StopSignals(std::function<void()> onStop) : impl_(std::make_unique<Impl>()) {
    impl_->onStop = std::move(onStop);
    current.store(impl_.get());
    ::SetConsoleCtrlHandler(onConsoleEvent, TRUE);
}

StopSignals::~StopSignals() {
    ::SetConsoleCtrlHandler(onConsoleEvent, FALSE);
    current.store(nullptr);
}

int StopSignals::exitStatus() const {
    return impl_->status.load();
}

}  // namespace tavlo::cli
