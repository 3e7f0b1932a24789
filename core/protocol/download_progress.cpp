/*
 * Makes the progress values of a download and turns them into a caption and a bar. The
 * progressRunning, progressDone and progressEnded functions build the state; progressCaption and
 * progressBar only read it, and both give an empty result for Idle and Done.
 */
#include "protocol/download_progress.h"

#include "protocol/cell_list.h"
#include "protocol/download_walk.h"

#include <algorithm>

namespace tavlo {

QString progressCaption(const DownloadProgress& progress) {
    switch (progress.state) {
        case DownloadState::Running:
            return downloadProgressCaption(progress.sent);
        case DownloadState::Failed:
        case DownloadState::Stopped:
            // It no longer asks the user to wait: it says where the download ended.
            return downloadStoppedCaption(progress.stoppedAt, progress.sent);
        case DownloadState::Idle:
        case DownloadState::Done:
            break;
    }
    return {};
}

ProgressBarValue progressBar(const DownloadProgress& progress) {
    if (progress.state == DownloadState::Idle || progress.state == DownloadState::Done) return {};
    // The maximum is at least 1 even for an empty text, which keeps the clamp's bounds in order: 0
    // sent of 0 gives 0 of 1.
    const int maximum = std::max(progress.count, 1);
    return {maximum, std::clamp(progress.sent, 0, maximum)};
}

QStringList widestProgressCaptions() {
    return {progressCaption(progressRunning(kMaxDownloadCharacters, kMaxDownloadCharacters)),
            progressCaption(
                progressEnded({}, true, kMaxDownloadCharacters, kMaxDownloadCharacters - 1))};
}

DownloadProgress progressRunning(int sent, int count) {
    return {DownloadState::Running, sent, count, 0};
}

DownloadProgress progressDone() {
    return {DownloadState::Done, 0, 0, 0};
}

// Only the count is taken from `before`, so a bar ended at 40 of 100 keeps its scale.
DownloadProgress progressEnded(const DownloadProgress& before, bool stopped, int stoppedAt,
                               int sent) {
    return {stopped ? DownloadState::Stopped : DownloadState::Failed, sent, before.count,
            stoppedAt};
}

}  // namespace tavlo
