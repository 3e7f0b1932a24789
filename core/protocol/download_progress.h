#pragma once

#include <QString>
#include <QStringList>

namespace tavlo {

// Where the last character download stands, as the windows' progress label and bar and the
// CLI's progress line show it.
enum class DownloadState {
    Idle,     // no download yet: nothing to show
    Running,  // frames are going out; `sent` of `count` characters are on the sign
    Done,     // the completion message was closed: the label is empty again
    Failed,   // sending had begun when the download failed at `stoppedAt`
    Stopped,  // sending had begun when Stop, Esc or a signal ended it at `stoppedAt`
};

struct DownloadProgress {
    DownloadState state = DownloadState::Idle;
    int sent = 0;       // 1-based position of the last character sent
    int count = 0;      // characters the download sends; 0 when none runs
    int stoppedAt = 0;  // 1-based position of the character it ended at (Failed, Stopped)
    bool operator==(const DownloadProgress&) const = default;
};

// The progress label's caption for a state; empty when there is nothing to tell.
QString progressCaption(const DownloadProgress& progress);

// The progress bar for a state: its maximum (at least 1) and its value.
struct ProgressBarValue {
    int maximum = 1;
    int value = 0;
    bool operator==(const ProgressBarValue&) const = default;
};
ProgressBarValue progressBar(const DownloadProgress& progress);

// The widest captions the label ever shows, so that a window can give it room for every one.
QStringList widestProgressCaptions();

// The state after a frame went out (`sent` of `count`), after the completion message closed,
// and after the download ended early at `stoppedAt` with `sent` characters out. An early end
// keeps the bar's count of the state before it.
DownloadProgress progressRunning(int sent, int count);
DownloadProgress progressDone();
DownloadProgress progressEnded(const DownloadProgress& before, bool stopped, int stoppedAt,
                               int sent);

}  // namespace tavlo
