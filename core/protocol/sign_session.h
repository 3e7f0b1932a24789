#pragma once

#include "port/port_detection.h"
#include "port/sign_port.h"
#include "protocol/commands.h"
#include "protocol/download_progress.h"
#include "protocol/download_walk.h"
#include "protocol/pacer.h"
#include "protocol/serial_link.h"
#include "protocol/transmission.h"

#include <functional>
#include <memory>

namespace tavlo {

class Clock;
class DeviceList;
class GlyphSource;
class MessageSink;
class PortMap;

// One sign on one port, as a window or the CLI talks to it: the link with its start values, the
// pacing and its stop, the three commands and where their messages go. The shells around it (the
// windows' widgets, the CLI's signals and exit statuses) only read controls and show progress;
// several sessions side by side are several signs.
class SignSession {
  public:
    // A session on `port`: a COM number is found through `ports` (and may be changed later, as
    // the windows' port box does); a device path is opened as it stands.
    SignSession(const SignPort& port, const PortMap& ports, MessageSink& messages);
    SignSession(const SignSession&) = delete;
    // Gives the link its start values (38400 8N1, the buffers) on the session's port; it stays
    // closed. Until then the link has the serial control's defaults, as a window before its
    // start-up step.
    void start();
    SignSession& operator=(const SignSession&) = delete;

    SerialLink& link() { return *link_; }
    const SerialLink& link() const { return *link_; }
    Pacer& pacer() { return pacer_; }
    MessageSink& messages() { return messages_; }
    CommandEnv& env() { return env_; }

    // The port the commands use now; a COM number only (a device path's session keeps its
    // device).
    void setComPort(int port) { link_->setCommPort(port); }

    CommandOutcome displaySettings(const std::function<DisplaySettings()>& readControls);
    CommandOutcome clockSet(const Clock& clock);
    // The character download. `running` is told true when the first download starts and false
    // when the last one ended (a second started inside the first fails at its open).
    CommandOutcome download(DownloadText& text, GlyphSource& glyphs, const DownloadHooks& hooks);
    std::function<void(bool running)> downloadRunning;
    // Where the downloads stand: each frame, the closed completion message and an early end
    // (told before its message shows) change it, and `progressChanged` hears of every change.
    // A download that fails before it sends anything (at its open, say) leaves it as it was.
    const DownloadProgress& progress() const { return progress_; }
    std::function<void(const DownloadProgress&)> progressChanged;

    // Looks for the sign's adapter among the present `devices`: one adapter becomes the
    // session's port (a COM number); several are for the caller's chooser; the decision's
    // message is the caller's to show. The result stays as lastDetection().
    const PortDetection& detectPort(const DeviceList& devices);
    const PortDetection& lastDetection() const { return detection_; }

    // The running command stops after the frame on its way.
    void stop() { pacer_.requestStop(); }
    // The program ends: a command waiting between frames stops at once and closes the link
    // itself; otherwise the link is closed here. Never throws.
    void close();

  private:
    SignPort port_;
    std::unique_ptr<SerialLink> link_;
    Pacer pacer_;
    MessageSink& messages_;
    CommandEnv env_;
    int downloads_ = 0;
    DownloadProgress progress_;
    PortDetection detection_;

    void setProgress(const DownloadProgress& progress);
    DownloadHooks trackedHooks(const DownloadHooks& hooks, bool* ended);
};

}  // namespace tavlo
