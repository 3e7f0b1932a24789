#include "protocol/sign_session.h"

#include "protocol/receive_handler.h"

namespace tavlo {

namespace {
std::unique_ptr<SerialLink> linkFor(const SignPort& port, const PortMap& ports) {
    // A network address is the link's device as it stands: the link opens a network line for it.
    if (!port.isCom()) return std::make_unique<SerialLink>(portText(port));
    return std::make_unique<SerialLink>(ports);
}
}  // namespace

SignSession::SignSession(const SignPort& port, const PortMap& ports, MessageSink& messages)
    : port_(port),
      link_(linkFor(port, ports)),
      messages_(messages),
      env_{*link_, pacer_, messages_} {
    connectReceiveHandler(*link_);
}

void SignSession::start() {
    link_->applyStartValues();
    // A device path is opened as it stands; only a COM number is looked up.
    if (port_.isCom()) link_->setCommPort(port_.comNumber);
}

CommandOutcome SignSession::displaySettings(const std::function<DisplaySettings()>& readControls) {
    return runDisplaySettings(env_, readControls);
}

CommandOutcome SignSession::clockSet(const Clock& clock) {
    return runClockSet(env_, clock);
}

CommandOutcome SignSession::download(DownloadText& text, GlyphSource& glyphs,
                                     const DownloadHooks& hooks) {
    if (downloads_++ == 0 && downloadRunning) downloadRunning(true);
    bool ended = false;
    const CommandOutcome outcome = runDownload(env_, text, glyphs, trackedHooks(hooks, &ended));
    // The early end was told before its message, from the stop request; the outcome is sure.
    if (ended) {
        const bool stopped = outcome != CommandOutcome::Failed;
        if (stopped != (progress_.state == DownloadState::Stopped))
            setProgress(progressEnded(progress_, stopped, progress_.stoppedAt, progress_.sent));
    }
    if (--downloads_ == 0 && downloadRunning) downloadRunning(false);
    return outcome;
}

DownloadHooks SignSession::trackedHooks(const DownloadHooks& hooks, bool* ended) {
    DownloadHooks tracked = hooks;
    tracked.progress = [this, hooks](int position, int count) {
        setProgress(progressRunning(position, count));
        if (hooks.progress) hooks.progress(position, count);
    };
    tracked.finished = [this, hooks] {
        setProgress(progressDone());
        if (hooks.finished) hooks.finished();
    };
    tracked.stopped = [this, hooks, ended](int stoppedAt, int sent) {
        *ended = true;
        setProgress(progressEnded(progress_, pacer_.stopRequested(), stoppedAt, sent));
        if (hooks.stopped) hooks.stopped(stoppedAt, sent);
    };
    return tracked;
}

void SignSession::setProgress(const DownloadProgress& progress) {
    progress_ = progress;
    if (progressChanged) progressChanged(progress_);
}

const PortDetection& SignSession::detectPort(const DeviceList& devices) {
    detection_ = detectPorts(devices);
    if (detection_.decision.outcome == DiscoveryOutcome::OneAdapter)
        setComPort(detection_.decision.port);
    return detection_;
}

void SignSession::close() {
    pacer_.requestClose();
    // A running command lets its frame go whole and closes the link itself on its way out.
    if (pacer_.waiting()) return;
    try {
        link_->setPortOpen(false);
    } catch (...) {
        // The program ends either way; a port that fails to close is released by the OS.
    }
}

}  // namespace tavlo
