#pragma once

#include "transmission.h"

#include <QChar>
#include <QString>

#include <functional>

namespace tavlo {

class GlyphSource;

// How a download reads its text. The system-font edition sends a copy taken when the command
// starts; the font-file edition fixes only the count and reads each character from the text box
// as it is when that character is reached.
class DownloadText {
  public:
    virtual ~DownloadText() = default;
    // Called once before the link opens; the count of characters to send.
    virtual int start() = 0;
    // The character at 0-based `index`, read now. Throws CommandError when the text no longer
    // has it.
    virtual QChar at(int index) const = 0;
};

// A fixed copy of a text.
class CopiedText final : public DownloadText {
  public:
    explicit CopiedText(std::function<QString()> read) : read_(std::move(read)) {}
    int start() override;
    QChar at(int index) const override;

  private:
    std::function<QString()> read_;
    QString copy_;
};

// The text box itself: the count is fixed when the command starts, each character is read as
// the text is when it is reached.
class LiveText final : public DownloadText {
  public:
    explicit LiveText(std::function<QString()> read) : read_(std::move(read)) {}
    int start() override;
    QChar at(int index) const override;

  private:
    std::function<QString()> read_;
};

struct DownloadHooks {
    // Read afresh for every half-width character: send ASCII digits two to a full cell.
    std::function<bool()> digitPairs;
    // After each frame: the 1-based position of the last character sent, and the count.
    std::function<void(int position, int count)> progress;
    // After the user closed the completion message (the window empties its progress label).
    std::function<void()> finished;
    // The download failed once sending had begun, before its message shows: the 1-based
    // position of the character it stopped at, and how many characters went out before it.
    std::function<void(int stoppedAt, int sent)> stopped;
};

// The caption of the progress label after the character at 1-based `position` was sent.
QString downloadProgressCaption(int position);
// The caption of the progress label after a download failed at 1-based `stoppedAt`.
QString downloadStoppedCaption(int stoppedAt, int sent);
// The completion message: `count` characters, line breaks and both digits of a pair included.
QString downloadDoneMessage(int count);

constexpr int kFirstGlyphAddress = 0x0100;
constexpr int kMaxDownloadCharacters = 32767;

// How many of the text's first characters fit in the sign's store, walking the cells as the
// download builds them (capped at kMaxDownloadCharacters).
int charactersThatFit(const DownloadText& text, int count, const GlyphSource& glyphs,
                      bool digitPairs);

// The frames of a download, built in order, each handed to `onFrame` with the 1-based position of
// the last character it carries. Throws CommandError when a cell would pass the end of the store
// (the text or the digit option changed during the download) and passes on what the glyph
// source throws, as CommandError when it is a GlyphError.
void walkDownload(const DownloadText& text, int count, GlyphSource& glyphs,
                  const std::function<bool()>& digitPairs,
                  const std::function<void(const CommandPacket& frame, int position)>& onFrame);

// The character download: one frame per cell from store address 0x0100 on, a tenth of a second
// after each, the completion message at the end. A text whose cells would not fit in the store
// is refused before anything is opened or sent.
CommandOutcome runDownload(CommandEnv& env, DownloadText& text, GlyphSource& glyphs,
                           const DownloadHooks& hooks);

}  // namespace tavlo
