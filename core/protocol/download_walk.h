#pragma once

#include "protocol/cell_list.h"
#include "protocol/transmission.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <string>

namespace tavlo {

class CommandError;
class GlyphSource;

// How a download reads its text. The system-font edition sends a copy taken when the command
// starts; the font-file edition fixes only the count and reads each character from the text box
// as it is when that character is reached.
//
// A character is a code point: one outside the Basic Multilingual Plane (an emoji, an Extension-B
// hanzi) is one character and one cell, never two surrogate halves.
class DownloadText {
  public:
    virtual ~DownloadText() = default;
    // Called once before the link opens; the count of characters to send.
    virtual int start() = 0;
    // The character at 0-based `index`, read now. Throws CommandError when the text no longer
    // has it.
    virtual char32_t at(int index) const = 0;
};

// A fixed copy of a text.
class CopiedText final : public DownloadText {
  public:
    explicit CopiedText(std::function<QString()> read) : read_(std::move(read)) {}
    int start() override;
    char32_t at(int index) const override;

  private:
    std::function<QString()> read_;
    std::u32string copy_;
};

// The text box itself: the count is fixed when the command starts, each character is read as
// the text is when it is reached.
//
// Reading the whole box costs time in its length, so the text is read again only when
// `revision` (a number that grows with every change of the text) says it changed; without one,
// it is read for every character.
class LiveText final : public DownloadText {
  public:
    explicit LiveText(std::function<QString()> read, std::function<std::uint64_t()> revision = {})
        : read_(std::move(read)), revision_(std::move(revision)) {}
    int start() override;
    char32_t at(int index) const override;

  private:
    void readNow() const;

    std::function<QString()> read_;
    std::function<std::uint64_t()> revision_;
    mutable std::u32string now_;
    mutable std::uint64_t readAt_ = 0;
};

struct DownloadHooks {
    // Read afresh for every half-width character: send ASCII digits two to a full cell.
    std::function<bool()> digitPairs;
    // After each frame: the 1-based position of the last character sent, and the count.
    std::function<void(int position, int count)> progress;
    // After the user closed the completion message (the window empties its progress label).
    std::function<void()> finished;
    // The download failed or was asked to stop once sending had begun, before its message
    // shows: the 1-based position of the character it stopped at, and how many characters went
    // out before it.
    std::function<void(int stoppedAt, int sent)> stopped;
};

// The caption of the progress label after the character at 1-based `position` was sent.
QString downloadProgressCaption(int position);
// The caption of the progress label after a download failed or was stopped at 1-based
// `stoppedAt`.
QString downloadStoppedCaption(int stoppedAt, int sent);
// The completion message: `count` characters, line breaks and both digits of a pair included.
QString downloadDoneMessage(int count);
// A download asked to stop (Stop, Esc, a signal to the CLI) after its first `sent` characters.
QString downloadStoppedMessage(int sent);

// How many of the text's first characters fit in the sign's store, walking the cells as the
// download builds them (capped at kMaxDownloadCharacters).
int charactersThatFit(const DownloadText& text, int count, const GlyphSource& glyphs,
                      bool digitPairs);
// The refusal of a text of `count` characters of which only the first `fitting` fit.
CommandError textTooLongError(int count, int fitting);

// The frames of a download, built in order, each handed to `onFrame` with the 1-based position of
// the last character it carries; `beforeCell` (if given) runs before each cell is read and built.
// Throws CommandError when a cell would pass the end of the store (the text or the digit option
// changed during the download) and passes on what the glyph source throws, as CommandError when
// it is a GlyphError.
void walkDownload(const DownloadText& text, int count, GlyphSource& glyphs,
                  const std::function<bool()>& digitPairs,
                  const std::function<void(const CommandPacket& frame, int position)>& onFrame,
                  const std::function<void()>& beforeCell = {});

// The character download: one frame per cell from store address 0x0100 on, a tenth of a second
// after each, the completion message at the end. A text whose cells would not fit in the store
// is refused before anything is opened or sent.
CommandOutcome runDownload(CommandEnv& env, DownloadText& text, GlyphSource& glyphs,
                           const DownloadHooks& hooks);

}  // namespace tavlo
