/*
 * Sends a text to the sign as one frame per cell, each cell placed in the store right after the
 * one before. runDownload gives runTransmission a set of callbacks: one starts the text, counts it
 * and checks that it fits, another drives walkDownload, which waits for its turn, then reads,
 * draws and hands on a single cell. The text must be started before its characters are asked for.
 * Indexes into the text count from 0, positions in messages and hooks from 1, and one shared
 * position tells the stop and failure callbacks how far the walk came.
 */
#include "protocol/download_walk.h"

#include "glyph/code_page.h"
#include "glyph/glyph_error.h"
#include "glyph/glyph_source.h"
#include "glyph/text_characters.h"
#include "protocol/serial_error.h"

#include <QList>

#include <algorithm>
#include <limits>

namespace tavlo {

namespace {

int countOf(const std::u32string& characters) {
    // Capped at the largest int, so that a huge text cannot turn into a negative count.
    return static_cast<int>(
        std::min<std::size_t>(characters.size(), std::numeric_limits<int>::max()));
}

// Glyph sources report in their own terms; the download reports as a command.
template <typename F>
auto glyphCall(F&& f) {
    try {
        return f();
    } catch (const GlyphError& e) {
        // Only a GlyphError is translated; anything else that f throws passes through unchanged.
        throw CommandError(e.chinese(), e.english());
    }
}

[[noreturn]] void storeFull(int sent) {
    throw CommandError(
        QStringLiteral("标牌的存储区已满，已发送前 %1 个字符，其余未发送").arg(sent),
        QStringLiteral("the sign's store is full: the first %1 characters were sent, the rest "
                       "were not")
            .arg(sent));
}

}  // namespace

CommandError textTooLongError(int count, int fitting) {
    return CommandError(QStringLiteral("文本有 %1 个字符，标牌只能存下前 %2 个字符，未发送任何内容")
                            .arg(count)
                            .arg(fitting),
                        QStringLiteral("the text has %1 characters and the sign's store holds "
                                       "only the first %2; nothing was sent")
                            .arg(count)
                            .arg(fitting));
}

int CopiedText::start() {
    copy_ = codePointsOf(read_ ? read_() : QString());
    return countOf(copy_);
}

char32_t CopiedText::at(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= copy_.size()) {
        throw CommandError(QStringLiteral("文本中已没有第 %1 个字符").arg(index + 1),
                           QStringLiteral("the text no longer has a character %1").arg(index + 1));
    }
    return copy_[static_cast<std::size_t>(index)];
}

void LiveText::readNow() const {
    // The revision is taken before the text. If the text changes between the two calls, an old
    // number is kept and the next at() merely reads once more; the other order could pair a new
    // number with old text and miss the change.
    if (revision_) readAt_ = revision_();
    now_ = codePointsOf(read_ ? read_() : QString());
}

int LiveText::start() {
    readNow();
    return countOf(now_);
}

char32_t LiveText::at(int index) const {
    // A fresh read does not alter the count that start() returned: characters added later lie
    // beyond the walk's end, while a text that shrank fails the check below.
    if (!revision_ || revision_() != readAt_) readNow();
    if (index < 0 || static_cast<std::size_t>(index) >= now_.size()) {
        throw CommandError(
            QStringLiteral("文本已变短，第 %1 个字符已不存在").arg(index + 1),
            QStringLiteral("the text became shorter and has no character %1 any more")
                .arg(index + 1));
    }
    return now_[static_cast<std::size_t>(index)];
}

QString downloadProgressCaption(int position) {
    return QStringLiteral(
               "字符下载中，请稍候......已下载:%1\r\nCharacters are being downloaded,Please "
               "wait...")
        .arg(position);
}

QString downloadStoppedCaption(int stoppedAt, int sent) {
    return QStringLiteral(
               "下载已中止：停在第%1个字符，已发送%2个\r\nThe download stopped at "
               "character %1, %2 sent.")
        .arg(stoppedAt)
        .arg(sent);
}

QString downloadDoneMessage(int count) {
    return QStringLiteral("%1个字符已下载完毕！\r\nCharacter-downloading is over.").arg(count);
}

QString downloadStoppedMessage(int sent) {
    // The single arg() fills every %1, in both languages.
    return QStringLiteral(
               "已停止，已发送前 %1 个字符\r\nStopped at character %1: the first %1 characters "
               "were sent.")
        .arg(sent);
}

int charactersThatFit(const DownloadText& text, int count, const GlyphSource& glyphs,
                      bool digitPairs) {
    return cellList(text, count, glyphs, digitPairs).fitting;
}

void walkDownload(const DownloadText& text, int count, GlyphSource& glyphs,
                  const std::function<bool()>& digitPairs,
                  const std::function<void(const CommandPacket& frame, int position)>& onFrame,
                  const std::function<void()>& beforeCell) {
    int address = kFirstGlyphAddress;
    for (int index = 0; index < count;) {
        // The wait comes before the digit option and the text are read, so a change made during
        // the wait still reaches this cell.
        if (beforeCell) beforeCell();
        const bool pairs = digitPairs && digitPairs();
        const TextCell cell = cellAt(text, index, count, glyphs, pairs, address);
        // The text (or the digit option) changed during the download so that it no longer fits:
        // the cells before this one are on the sign already.
        if (!fitsInStore(address, cell.bytes())) storeFull(index);
        const StoredGlyph glyph = glyphCall([&] { return cellGlyph(cell, text, glyphs); });
        const CommandPacket frame = cellPacket(
            address,
            std::span<const std::uint8_t>(glyph.bytes.data(), static_cast<std::size_t>(glyph.size)),
            *cell.geometry);
        // The loop header has no step because a cell may carry two characters. Once advanced, the
        // 0-based index is also the 1-based position of the cell's last character: a digit pair at
        // indexes 4 and 5 gives 6.
        index += cell.characters;
        onFrame(frame, index);
        address += cell.bytes();
    }
}

CommandOutcome runDownload(CommandEnv& env, DownloadText& text, GlyphSource& glyphs,
                           const DownloadHooks& hooks) {
    int count = 0;
    bool walking = false;  // past the checks: a failure now has a place in the text
    int position = 0;      // 1-based position of the last character sent
    CommandSteps steps;
    steps.prepare = [&] {
        count = text.start();
        glyphCall([&] { glyphs.checkReady(); });
        const bool pairs = hooks.digitPairs && hooks.digitPairs();
        // This check holds for the text and the digit option as they are now. Both may be read
        // again during the walk, which is why walkDownload tests every cell against the store once
        // more.
        const int fitting = charactersThatFit(text, count, glyphs, pairs);
        if (fitting < count) throw textTooLongError(count, fitting);
    };
    steps.frames = [&](FrameWriter& out) {
        // Set before the first cell, so that a failure there already has a place: position is
        // still 0, which reports character 1 with 0 sent.
        walking = true;
        const auto pairs = [&] { return hooks.digitPairs && hooks.digitPairs(); };
        walkDownload(
            text, count, glyphs, pairs,
            [&](const CommandPacket& frame, int last) {
                out.write(frame);
                // Moved on only after write() returns: if it throws, this frame's characters are
                // not counted as sent.
                position = last;
                if (hooks.progress) hooks.progress(last, count);
            },
            // The character is read and its glyph drawn late in the gap before its frame.
            [&] { out.awaitTurn(); });
    };
    steps.completion = [&] { return downloadDoneMessage(count); };
    steps.cleanUp = [&] {
        if (hooks.finished) hooks.finished();
    };
    // Before the message of a stop or a failure, the progress label says first that the
    // download stopped, and where: it no longer asks the user to wait.
    const auto sayStopped = [&] {
        // The character it stopped at is the one after the last sent, but not beyond the text:
        // with 10 characters, 7 sent gives (8, 7) and all 10 sent gives (10, 10).
        if (walking && hooks.stopped) hooks.stopped(std::min(position + 1, count), position);
    };
    steps.stopped = [&](int) {
        sayStopped();
        return downloadStoppedMessage(position);
    };
    steps.place = [&]() -> std::pair<QString, QString> {
        // Asked once, on the error path.
        sayStopped();
        // No character is to blame when the checks failed before the walk, or when the last one
        // was already out.
        if (!walking || position >= count) return {};
        const int current = position + 1;
        return {QStringLiteral("第 %1 个字符").arg(current),
                QStringLiteral("at character %1").arg(current)};
    };
    // The callbacks hold this function's locals by reference, so they may be used only until this
    // call returns.
    return runTransmission(env, steps);
}

}  // namespace tavlo
