/*
 * Draws the cells of a text ahead of time, so that several downloads can use them at once. The
 * constructor runs the download's own walk with a Recorder in front of the source, which notes
 * each answer in the maps. After that the maps are only read, which is why lookups take no lock. A
 * cell that is not in them goes to the source under the drawing_ mutex.
 */
#include "recorded_glyphs.h"

#include "protocol/download_walk.h"

namespace tavlo::cli {

namespace {

// Passes every call to the source and keeps what it answered.
class Recorder final : public GlyphSource {
  public:
    // Holds references to the maps of the RecordedGlyphs being built, and lives only inside that
    // constructor.
    Recorder(GlyphSource& source, std::map<int, bool>& fullWidth,
             std::map<std::pair<char32_t, int>, ColumnGlyph>& full,
             std::map<std::pair<char32_t, int>, HalfColumnGlyph>& half)
        : source_(source), fullWidth_(fullWidth), full_(full), half_(half) {}
    // The map can be written from this const method because the member is a reference, and const
    // does not reach through it.
    bool isFullWidth(int ansiCode) const override {
        return fullWidth_[ansiCode] = source_.isFullWidth(ansiCode);
    }
    QList<FlaggedCharacter> check(const QString& text) const override {
        return source_.check(text);
    }
    // The key needs both the character and its code. A repeated request draws again and overwrites
    // the entry.
    ColumnGlyph fullCell(char32_t ch, int ansiCode) override {
        return full_[{ch, ansiCode}] = source_.fullCell(ch, ansiCode);
    }
    HalfColumnGlyph halfCell(char32_t ch, int ansiCode) override {
        return half_[{ch, ansiCode}] = source_.halfCell(ch, ansiCode);
    }

  private:
    GlyphSource& source_;
    std::map<int, bool>& fullWidth_;
    std::map<std::pair<char32_t, int>, ColumnGlyph>& full_;
    std::map<std::pair<char32_t, int>, HalfColumnGlyph>& half_;
};

}  // namespace

RecordedGlyphs::RecordedGlyphs(GlyphSource& source, const DownloadText& text, int count,
                               bool digitPairs)
    : source_(source) {
    Recorder recorder(source, fullWidth_, full_, half_);
    // The packets are thrown away; the walk runs only for the cells it asks for. If it throws, the
    // cells drawn up to then stay in the maps.
    try {
        walkDownload(
            text, count, recorder, [digitPairs] { return digitPairs; },
            [](const CommandPacket&, int) {});
    } catch (...) {
        // A text the store cannot hold: every sign's download refuses it before it opens its
        // port, with the download's own message.
    }
}

bool RecordedGlyphs::isFullWidth(int ansiCode) const {
    // A miss is answered but not added to the map, as a write would race with other threads that
    // read without the lock.
    if (const auto it = fullWidth_.find(ansiCode); it != fullWidth_.end()) return it->second;
    const std::lock_guard lock(drawing_);
    return source_.isFullWidth(ansiCode);
}

QList<FlaggedCharacter> RecordedGlyphs::check(const QString& text) const {
    // Checks are not recorded, so each one goes to the source and takes its turn.
    const std::lock_guard lock(drawing_);
    return source_.check(text);
}

ColumnGlyph RecordedGlyphs::fullCell(char32_t ch, int ansiCode) {
    // As in isFullWidth, a recorded cell is returned without waiting for a thread that is drawing.
    if (const auto it = full_.find({ch, ansiCode}); it != full_.end()) return it->second;
    const std::lock_guard lock(drawing_);
    return source_.fullCell(ch, ansiCode);
}

HalfColumnGlyph RecordedGlyphs::halfCell(char32_t ch, int ansiCode) {
    if (const auto it = half_.find({ch, ansiCode}); it != half_.end()) return it->second;
    const std::lock_guard lock(drawing_);
    return source_.halfCell(ch, ansiCode);
}

}  // namespace tavlo::cli
