// The virtual sign's frame parser, fed a stream planted from the input: good frames, noise,
// frames cut short and quiet lines. Every planted good frame is applied exactly once and in
// order, however the reads split the stream; what comes out is the same for every split; every
// byte is in a good frame or in exactly one reject.
#include "frame_parser.h"
#include "protocol/command_packet.h"

#include <QDate>

#include <cstdint>
#include <cstdlib>
#include <vector>

using namespace tavlo;

namespace {

class Input {
  public:
    Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool empty() const { return at_ >= size_; }
    std::uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }

  private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

QByteArray plantedFrame(Input& in) {
    switch (in.byte() % 4) {
        case 0:
            return displaySettingsPacket({1 + in.byte() % 99, (in.byte() & 1) != 0});
        case 1: {
            const QDate date(2000 + in.byte() % 100, 1 + in.byte() % 12, 1 + in.byte() % 28);
            return clockSetPacket({date.year(), date.month(), date.day(), in.byte() % 24,
                                   in.byte() % 60, in.byte() % 60, date.dayOfWeek()});
        }
        default: {
            const bool full = in.byte() & 1;
            const int glyphBytes = full ? kFullCellBytes : kHalfCellBytes;
            const int address = ((in.byte() << 8) | in.byte()) % (0x10000 - glyphBytes + 1);
            std::vector<std::uint8_t> body{static_cast<std::uint8_t>(address >> 8),
                                           static_cast<std::uint8_t>(address & 0xFF)};
            for (int i = 0; i < glyphBytes; ++i) body.push_back(in.byte());
            return buildFrame(command::kDownload, body);
        }
    }
}

std::uint8_t at(const QByteArray& b, qsizetype i) {
    return static_cast<std::uint8_t>(b[i]);
}

// A frame right in form (start, header, zero bytes, check byte) of `size` bytes at `i`.
bool formRight(const QByteArray& b, qsizetype i, qsizetype size, qsizetype limit) {
    if (size <= 0 || i + size > limit) return false;
    if (at(b, i) != kStartByte || at(b, i + 1) != 0 || at(b, i + 2) != 1) return false;
    std::uint8_t x = 0;
    for (qsizetype k = 0; k < size; ++k) x ^= at(b, i + k);
    return x == 0 && at(b, i + size - 3) == 0 && at(b, i + size - 2) == 0;
}
bool formRightFrameAt(const QByteArray& b, qsizetype i, qsizetype limit) {
    if (i + kHeaderSize > limit) return false;
    const qsizetype size = expectedFrameSize(at(b, i + 3), at(b, i + 4));
    return formRight(b, i, size, limit);
}

// A frame whose glyph bytes hold a whole frame right in form, ending before its last byte, is cut
// short by it (the parser's stated price): such a frame is planted without starts in its body.
QByteArray withoutInnerFrame(QByteArray frame) {
    bool inner = false;
    for (qsizetype p = kHeaderSize; p < frame.size() - 1; ++p)
        inner = inner || formRightFrameAt(frame, p, frame.size() - 1);
    if (!inner) return frame;
    // 0xCB, lower, so that an address byte changed keeps the cell inside the store.
    for (qsizetype p = kHeaderSize; p < frame.size() - 3; ++p)
        if (at(frame, p) == kStartByte) frame[p] = static_cast<char>(0xCB);
    frame[frame.size() - 1] = 0;
    std::uint8_t x = 0;
    for (char c : frame) x ^= static_cast<std::uint8_t>(c);
    frame[frame.size() - 1] = static_cast<char>(x);
    return frame;
}

enum class Kind { Good, Noise, Cut, Quiet };
struct Segment {
    Kind kind;
    QByteArray bytes;
};

QByteArray join(const std::vector<Segment>& segments, std::vector<qsizetype>* quiet) {
    QByteArray stream;
    for (const Segment& s : segments) {
        if (s.kind == Kind::Quiet && quiet) quiet->push_back(stream.size());
        stream += s.bytes;
    }
    return stream;
}

// The planted stream, with what would make the oracle wrong taken out: glyph bytes that hold a
// whole frame (the parser's stated price), and a cut frame that the bytes after it complete
// into a frame right in form (the line cannot tell it from a good one).
std::vector<Segment> plant(Input& in) {
    std::vector<Segment> segments;
    while (!in.empty() && segments.size() < 64) {
        switch (in.byte() % 4) {
            case 0:
                segments.push_back({Kind::Good, withoutInnerFrame(plantedFrame(in))});
                break;
            case 1: {
                QByteArray noise;
                for (int n = in.byte() % 80; n > 0; --n) {
                    const std::uint8_t b = in.byte();
                    noise.append(static_cast<char>(b == kStartByte ? 0xCD : b));
                }
                segments.push_back({Kind::Noise, noise});
                break;
            }
            case 2: {
                const QByteArray frame = withoutInnerFrame(plantedFrame(in));
                segments.push_back({Kind::Cut, frame.left(1 + in.byte() % (frame.size() - 1))});
                break;
            }
            default:
                segments.push_back({Kind::Quiet, {}});
        }
    }
    for (bool changed = true; changed;) {
        changed = false;
        const QByteArray stream = join(segments, nullptr);
        qsizetype offset = 0, quietEnd = 0;
        for (std::size_t k = 0; k < segments.size(); ++k) {
            if (offset >= quietEnd) {
                quietEnd = stream.size();
                qsizetype o = offset;
                for (std::size_t j = k; j < segments.size(); ++j) {
                    if (segments[j].kind == Kind::Quiet && o > offset) {
                        quietEnd = o;
                        break;
                    }
                    o += segments[j].bytes.size();
                }
            }
            // Any start in a cut frame (its own, or one in its glyph bytes) that the bytes after
            // it complete into a frame right in form, or into a full cell for a half cell's
            // header.
            bool completed = false;
            for (qsizetype o = offset;
                 segments[k].kind == Kind::Cut && o < offset + segments[k].bytes.size(); ++o) {
                completed =
                    completed || formRightFrameAt(stream, o, quietEnd) ||
                    (o + kHeaderSize <= quietEnd && at(stream, o + 3) == command::kDownload &&
                     formRight(stream, o, kFullCellFrameSize, quietEnd));
            }
            if (completed) {
                segments.erase(segments.begin() + static_cast<std::ptrdiff_t>(k));
                changed = true;
                break;
            }
            offset += segments[k].bytes.size();
        }
    }
    return segments;
}

struct Given {
    std::vector<QByteArray> applied;
    std::vector<std::pair<int, qsizetype>> rejects;
    qsizetype bytes = 0;
    bool operator==(const Given&) const = default;
};

Given feed(const QByteArray& stream, const std::vector<qsizetype>& quiet, std::uint32_t seed,
           bool whole) {
    FrameParser parser;
    Given g;
    const auto take = [&g](const std::vector<ParseEvent>& events) {
        for (const ParseEvent& e : events) {
            if (e.ok) {
                g.applied.push_back(e.frame.raw);
                g.bytes += e.frame.raw.size();
            } else {
                g.rejects.emplace_back(static_cast<int>(e.reason), e.size);
                g.bytes += e.size;
            }
        }
    };
    qsizetype from = 0;
    std::vector<qsizetype> ends = quiet;
    ends.push_back(stream.size());
    for (qsizetype end : ends) {
        while (from < end) {
            seed = seed * 1103515245u + 12345u;
            const qsizetype n =
                whole ? end - from : std::min<qsizetype>(end - from, 1 + (seed >> 16) % 48);
            take(parser.feed(QByteArrayView(stream).sliced(from, n)));
            from += n;
        }
        take(parser.lineIdle());
    }
    if (parser.pending() != 0) std::abort();
    return g;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Input in(data, size);
    const std::vector<Segment> segments = plant(in);
    std::vector<qsizetype> quiet;
    const QByteArray stream = join(segments, &quiet);
    std::vector<QByteArray> planted;
    for (const Segment& s : segments)
        if (s.kind == Kind::Good) planted.push_back(s.bytes);

    const Given whole = feed(stream, quiet, 0, true);
    if (whole.applied != planted) std::abort();
    if (whole.bytes != stream.size()) std::abort();
    for (std::uint32_t seed : {1u, static_cast<std::uint32_t>(size) * 2654435761u}) {
        if (!(feed(stream, quiet, seed, false) == whole)) std::abort();
    }
    return 0;
}
