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
    const CommandOutcome outcome = runDownload(env_, text, glyphs, hooks);
    if (--downloads_ == 0 && downloadRunning) downloadRunning(false);
    return outcome;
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
