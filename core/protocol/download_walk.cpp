#include "download_walk.h"

#include "code_page.h"
#include "glyph_error.h"
#include "glyph_source.h"
#include "serial_error.h"

#include <algorithm>
#include <limits>

namespace tavlo {

namespace {

// The store ends at 0xFFFF: the last cell must end there or before.
constexpr int kStoreEnd = 0x10000;

bool isAsciiDigit(int code) {
    return code >= '0' && code <= '9';
}

// One cell of the walk: the characters it carries and its size in the store.
struct Cell {
    enum class Kind { Full, Half, DigitPair } kind;
    int characters;  // 1, or 2 for a pair of digits
    int bytes;       // 32 or 16
};

// The cell that starts at 0-based `index`, by the class rule and the digit option.
Cell cellAt(const DownloadText& text, int index, int count, const GlyphSource& glyphs,
            bool digitPairs) {
    const int code = ansiCode(text.at(index));
    if (glyphs.isFullWidth(code)) return {Cell::Kind::Full, 1, kFullCellBytes};
    if (digitPairs && isAsciiDigit(code)) {
        const bool pair = index + 1 < count && isAsciiDigit(ansiCode(text.at(index + 1)));
        return {Cell::Kind::DigitPair, pair ? 2 : 1, kFullCellBytes};
    }
    return {Cell::Kind::Half, 1, kHalfCellBytes};
}

// Glyph sources report in their own terms; the download reports as a command.
template <typename F>
auto glyphCall(F&& f) {
    try {
        return f();
    } catch (const GlyphError& e) {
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

[[noreturn]] void refuseTooLong(int count, int fitting) {
    throw CommandError(QStringLiteral("文本有 %1 个字符，标牌只能存下前 %2 个字符，未发送任何内容")
                           .arg(count)
                           .arg(fitting),
                       QStringLiteral("the text has %1 characters and the sign's store holds only "
                                      "the first %2; nothing was sent")
                           .arg(count)
                           .arg(fitting));
}

}  // namespace

int CopiedText::start() {
    copy_ = read_ ? read_() : QString();
    return static_cast<int>(std::min<qsizetype>(copy_.size(), std::numeric_limits<int>::max()));
}

QChar CopiedText::at(int index) const {
    if (index < 0 || index >= copy_.size()) {
        throw CommandError(QStringLiteral("文本中已没有第 %1 个字符").arg(index + 1),
                           QStringLiteral("the text no longer has a character %1").arg(index + 1));
    }
    return copy_.at(index);
}

int LiveText::start() {
    const QString now = read_ ? read_() : QString();
    return static_cast<int>(std::min<qsizetype>(now.size(), std::numeric_limits<int>::max()));
}

QChar LiveText::at(int index) const {
    const QString now = read_ ? read_() : QString();
    if (index < 0 || index >= now.size()) {
        throw CommandError(
            QStringLiteral("文本已变短，第 %1 个字符已不存在").arg(index + 1),
            QStringLiteral("the text became shorter and has no character %1 any more")
                .arg(index + 1));
    }
    return now.at(index);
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

int charactersThatFit(const DownloadText& text, int count, const GlyphSource& glyphs,
                      bool digitPairs) {
    int address = kFirstGlyphAddress;
    int index = 0;
    const int limit = std::min(count, kMaxDownloadCharacters);
    while (index < limit) {
        const Cell cell = cellAt(text, index, count, glyphs, digitPairs);
        if (address + cell.bytes > kStoreEnd) break;
        // A pair whose second digit lies past the limit is not sent whole: stop before it.
        if (index + cell.characters > limit) break;
        address += cell.bytes;
        index += cell.characters;
    }
    return index;
}

void walkDownload(const DownloadText& text, int count, GlyphSource& glyphs,
                  const std::function<bool()>& digitPairs,
                  const std::function<void(const CommandPacket& frame, int position)>& onFrame) {
    int address = kFirstGlyphAddress;
    for (int index = 0; index < count;) {
        const bool pairs = digitPairs && digitPairs();
        const Cell cell = cellAt(text, index, count, glyphs, pairs);
        // The text (or the digit option) changed during the download so that it no longer fits:
        // the cells before this one are on the sign already.
        if (address + cell.bytes > kStoreEnd) storeFull(index);
        const auto at = static_cast<std::uint16_t>(address);
        const QChar ch = text.at(index);
        const int code = ansiCode(ch);
        CommandPacket frame;
        switch (cell.kind) {
            case Cell::Kind::Full: {
                const ColumnGlyph glyph = glyphCall([&] { return glyphs.fullCell(ch, code); });
                frame = fullCellPacket(at, glyph);
                break;
            }
            case Cell::Kind::Half: {
                const HalfColumnGlyph glyph = glyphCall([&] { return glyphs.halfCell(ch, code); });
                frame = halfCellPacket(at, glyph);
                break;
            }
            case Cell::Kind::DigitPair: {
                // The first digit in columns 0..7, the second (or all dark) in columns 8..15.
                std::array<std::uint8_t, kFullCellBytes> cellBytes;
                cellBytes.fill(0xFF);
                const HalfColumnGlyph left = glyphCall([&] { return glyphs.halfCell(ch, code); });
                std::copy(left.begin(), left.end(), cellBytes.begin());
                if (cell.characters == 2) {
                    const QChar second = text.at(index + 1);
                    const HalfColumnGlyph right =
                        glyphCall([&] { return glyphs.halfCell(second, ansiCode(second)); });
                    std::copy(right.begin(), right.end(), cellBytes.begin() + kHalfCellBytes);
                }
                frame = fullCellPacket(at, cellBytes);
                break;
            }
        }
        index += cell.characters;
        onFrame(frame, index);
        address += cell.bytes;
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
        const int fitting = charactersThatFit(text, count, glyphs, pairs);
        if (fitting < count) refuseTooLong(count, fitting);
    };
    steps.frames = [&](FrameWriter& out) {
        walking = true;
        const auto pairs = [&] { return hooks.digitPairs && hooks.digitPairs(); };
        walkDownload(text, count, glyphs, pairs, [&](const CommandPacket& frame, int last) {
            out.write(frame);
            position = last;
            if (hooks.progress) hooks.progress(last, count);
        });
    };
    steps.completion = [&] { return downloadDoneMessage(count); };
    steps.cleanUp = [&] {
        if (hooks.finished) hooks.finished();
    };
    steps.place = [&]() -> std::pair<QString, QString> {
        // Asked once, on the error path, before the message: the progress label says first
        // that the download stopped, and where.
        if (walking && hooks.stopped) hooks.stopped(std::min(position + 1, count), position);
        if (!walking || position >= count) return {};
        const int current = position + 1;
        return {QStringLiteral("第 %1 个字符").arg(current),
                QStringLiteral("at character %1").arg(current)};
    };
    return runTransmission(env, steps);
}

}  // namespace tavlo
