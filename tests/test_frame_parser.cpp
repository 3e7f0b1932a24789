/*
 * Feeds the frame parser good, damaged, cut and noisy streams and checks what it gives out: good
 * frames whole and in order, damage as rejects with a reason. Streams come from the packet
 * builders and are then bent by hand; several tests feed them both whole and in small pieces. A
 * parser keeps unfinished bytes between calls to feed, so the pieces of a stream must go in order
 * to the same parser, and lineIdle closes what is still held when the line falls quiet. One test
 * carries decoded frames on into SignModel.
 */
#include "frame_parser.h"
#include "protocol/command_packet.h"
#include "sign_model.h"

#include <gtest/gtest.h>

#include <map>

namespace tavlo {
// GoogleTest finds PrintTo through the namespace of its argument, so it has to stand in tavlo;
// elsewhere a failed check would not print the reason's name.
void PrintTo(RejectReason reason, std::ostream* os) {
    *os << rejectReasonName(reason);
}
}  // namespace tavlo

using namespace tavlo;

namespace {

// The frame has 11 bytes: start at 0, command at 3, length at 4, three body bytes from 5, two
// trailer bytes at 8 and 9, and the check byte at 10. The tests bend bytes by these positions.
CommandPacket settingsFrame(int speed) {
    return displaySettingsPacket({speed, true});
}

std::vector<ParseEvent> feedAll(FrameParser& parser, const QByteArray& bytes, bool byteByByte) {
    std::vector<ParseEvent> all;
    if (!byteByByte) return parser.feed(bytes);
    for (char b : bytes) {
        // The view covers only the loop's own char and is good for this round alone, so the parser
        // has to copy the bytes it holds for later.
        for (ParseEvent& e : parser.feed(QByteArrayView(&b, 1))) all.push_back(std::move(e));
    }
    return all;
}

}  // namespace

TEST(FrameParser, RejectsDamagedFramesAndDecodesTheFramesAfterThem) {
    CommandPacket badCheck = settingsFrame(3);
    badCheck[badCheck.size() - 1] = static_cast<char>(badCheck[badCheck.size() - 1] ^ 0x01);
    CommandPacket badLength = settingsFrame(4);
    // The check byte is left as it was and so no longer fits either, yet the reason expected is
    // WrongLength: the length is judged before the check byte.
    badLength[4] = 0x07;
    CommandPacket badStart = settingsFrame(5);
    badStart[0] = static_cast<char>(0xCD);
    CommandPacket badTrailer = settingsFrame(6);
    badTrailer[8] = 0x01;
    badTrailer[10] = static_cast<char>(badTrailer[10] ^ 0x01);  // check byte still right
    CommandPacket unknown = buildFrame(0x55, std::array<std::uint8_t, 3>{1, 2, 3});

    struct Case {
        const char* name;
        CommandPacket damaged;
        RejectReason reason;
    } cases[] = {
        {"check byte", badCheck, RejectReason::WrongCheck},
        {"length", badLength, RejectReason::WrongLength},
        {"start", badStart, RejectReason::WrongStart},
        {"trailer", badTrailer, RejectReason::WrongTrailer},
        {"command", unknown, RejectReason::UnknownCommand},
    };
    for (const Case& c : cases) {
        for (bool byteByByte : {false, true}) {
            FrameParser parser;
            std::array<std::uint8_t, 32> glyph{};
            glyph.fill(0x5A);
            // The damage sits between good frames, so a single reject together with the commands
            // 0x8C, 0x89, 0x8C shows that neither the frame before it nor those after it lose
            // bytes to it.
            const QByteArray stream =
                settingsFrame(1) + c.damaged + fullCellPacket(0x0100, glyph) + settingsFrame(2);
            const auto events = feedAll(parser, stream, byteByByte);
            std::vector<int> good;
            int rejects = 0;
            for (const ParseEvent& e : events) {
                if (e.ok) {
                    good.push_back(e.frame.command);
                } else {
                    ++rejects;
                    EXPECT_EQ(e.reason, c.reason) << c.name;
                }
            }
            EXPECT_EQ(rejects, 1) << c.name << (byteByByte ? " byte by byte" : "");
            EXPECT_EQ(good, (std::vector<int>{0x8C, 0x89, 0x8C})) << c.name;
            EXPECT_EQ(parser.pending(), 0);
        }
    }
}

TEST(FrameParser, WaitsForTheRestOfAFrame) {
    FrameParser parser;
    const CommandPacket frame = settingsFrame(10);
    EXPECT_TRUE(parser.feed(frame.left(7)).empty());
    const auto events = parser.feed(frame.mid(7));
    ASSERT_EQ(events.size(), 1u);
    EXPECT_TRUE(events[0].ok);
    EXPECT_EQ(events[0].frame.raw, frame);
}

TEST(SignModel, AppliesEachCommand) {
    FrameParser parser;
    SignModel sign;
    std::array<std::uint8_t, 16> half{};
    half.fill(0x0F);
    const QByteArray stream = displaySettingsPacket({42, false}) +
                              clockSetPacket({2024, 12, 25, 23, 59, 8, 3}) +
                              halfCellPacket(0x0110, half);
    for (const ParseEvent& e : parser.feed(stream)) {
        ASSERT_TRUE(e.ok);
        sign.apply(e.frame);
    }
    EXPECT_EQ(sign.speed(), 42);
    EXPECT_FALSE(sign.clockShown());
    EXPECT_EQ(sign.clock().year, 2024);
    EXPECT_EQ(sign.clock().hour, 23);
    EXPECT_EQ(sign.clock().second, 8);
    EXPECT_EQ(sign.clock().weekday, 3);
    EXPECT_EQ(sign.glyphAt(0x0110, 16), QByteArray(16, 0x0F));
    EXPECT_EQ(sign.cells().at(0x0110), 16);
    // 0x0F: rows 0..3 lit (0 bits), rows 4..7 dark
    EXPECT_TRUE(SignModel::isLit(sign.glyphAt(0x0110, 16), 0, 0));
    EXPECT_FALSE(SignModel::isLit(sign.glyphAt(0x0110, 16), 4, 0));
}

namespace {

// The body is what lies between the length byte and the two trailer bytes; buildFrame adds the
// rest. Values are not looked at here, so a frame can be right in form and still carry a speed of
// 0 or a 13th month.
QByteArray frameOf(std::uint8_t commandCode, std::initializer_list<std::uint8_t> body) {
    const std::vector<std::uint8_t> bytes(body);
    return buildFrame(commandCode, bytes);
}

// The bytes go out as given, two decimal digits in each: 0x59 is 59, and 0x5A is no number at all.
// The year is its last two digits, so 0x24 is 2024.
QByteArray clockFrame(std::uint8_t yy, std::uint8_t mo, std::uint8_t dd, std::uint8_t hh,
                      std::uint8_t mi, std::uint8_t ss, std::uint8_t weekday) {
    return frameOf(command::kClockSet, {yy, mo, dd, hh, mi, ss, weekday});
}

QByteArray cellFrame(std::uint16_t address, int glyphBytes) {
    // High byte first: 0x0120 goes out as 01 20. The resize adds glyph bytes of 0xA5 behind the
    // address; that is not the start byte, so the glyph holds nothing that looks like a second
    // frame.
    std::vector<std::uint8_t> body{static_cast<std::uint8_t>(address >> 8),
                                   static_cast<std::uint8_t>(address & 0xFF)};
    body.resize(2 + static_cast<std::size_t>(glyphBytes), 0xA5);
    return buildFrame(command::kDownload, body);
}

// A whole frame in form whose length byte does not match its size.
QByteArray withLengthByte(QByteArray frame, std::uint8_t length) {
    // XOR takes the old length out of the check byte and puts the new one in: going from 0x15 to
    // 0x25 changes the check byte by 0x30. This has to come before frame[4] is overwritten, as the
    // old value is needed. The length counts the bytes after it, so a full cell has 34 + 2 + 1 =
    // 37, or 0x25, and 42 bytes in all.
    frame[frame.size() - 1] = static_cast<char>(frame[frame.size() - 1] ^ frame[4] ^ length);
    frame[4] = static_cast<char>(length);
    return frame;
}

QByteArray garbage(int size) {
    QByteArray out;
    // A fixed seed gives the same noise in every run, so a failure can be repeated. The start byte
    // is left out, so no place in the noise can be taken for the start of a frame; the size still
    // comes out exact because the loop goes on until enough bytes are kept.
    std::uint32_t x = 12345;
    while (out.size() < size) {
        x = x * 1103515245u + 12345u;
        const auto b = static_cast<char>((x >> 16) & 0xFF);
        if (static_cast<std::uint8_t>(b) != kStartByte) out.append(b);
    }
    return out;
}

struct Outcome {
    std::vector<QByteArray> applied;
    std::vector<qsizetype> appliedAt;  // stream offset just after the byte that completed it
    std::map<RejectReason, int> rejects;
};

Outcome run(const QByteArray& stream, bool byteByByte, bool idleAtEnd) {
    FrameParser parser;
    Outcome o;
    qsizetype offset = 0;
    const auto take = [&](const std::vector<ParseEvent>& events) {
        for (const ParseEvent& e : events) {
            if (e.ok) {
                o.applied.push_back(e.frame.raw);
                o.appliedAt.push_back(offset);
            } else {
                ++o.rejects[e.reason];
            }
        }
    };
    if (byteByByte) {
        for (char b : stream) {
            // Counted before the feed, so a frame completed by byte n is noted at offset n. When
            // the stream is fed whole, its frames share the offset of the stream's end, and only
            // the byte by byte run can show when each came out.
            ++offset;
            take(parser.feed(QByteArrayView(&b, 1)));
        }
    } else {
        offset = stream.size();
        take(parser.feed(stream));
    }
    if (idleAtEnd) take(parser.lineIdle());
    EXPECT_EQ(parser.pending(), idleAtEnd ? 0 : parser.pending());
    return o;
}

}  // namespace

// Each stream is damage followed by good frames; every good frame must come out as soon as its
// last byte has arrived, and every reject must be counted under its own kind.
TEST(FrameParser, ResynchronisesAndNamesEachReject) {
    using R = RejectReason;
    const QByteArray s1 = settingsFrame(1), s2 = settingsFrame(2);
    const QByteArray clock = clockSetPacket({2024, 12, 25, 23, 59, 8, 3});
    const QByteArray full = cellFrame(0x0100, 32), half = cellFrame(0x0120, 16);
    QByteArray badSecondZero = settingsFrame(7);
    badSecondZero[9] = 0x04;
    badSecondZero[10] = static_cast<char>(badSecondZero[10] ^ 0x04);  // check byte still right

    // Damage to the form comes first, then frames right in form with a value that is not allowed.
    // A cell must end within 65536 bytes: 0xFFE0 + 32 is exactly 65536 and passes, 0xFFE1 + 32 is
    // one more and gives PastStore. The date is judged before the weekday, so 31 April gives
    // ClockOutOfRange though no weekday could fit it. 25 December 2024 is a Wednesday, 3, so 4
    // gives WrongWeekday.
    struct Case {
        const char* name;
        QByteArray damage;
        std::map<R, int> rejects;
    } cases[] = {
        {"truncated settings", s1.left(7), {{R::Truncated, 1}}},
        {"truncated full cell, shorter frames after", full.left(20), {{R::Truncated, 1}}},
        {"truncated in the header", full.left(4), {{R::Truncated, 1}}},
        {"only the start byte", s1.left(1), {{R::Truncated, 1}}},
        {"two truncated frames", full.left(30) + half.left(12), {{R::Truncated, 2}}},
        {"half cell saying full", withLengthByte(half, 0x25), {{R::WrongLength, 1}}},
        {"full cell saying half", withLengthByte(full, 0x15), {{R::WrongLength, 1}}},
        {"length no command has", withLengthByte(s1, 0x07), {{R::WrongLength, 1}}},
        {"flood ending in a header",
         garbage(500) + full.left(5),
         {{R::WrongStart, 1}, {R::Truncated, 1}}},
        {"flood ending in part of a header",
         garbage(300) + clock.left(4),
         {{R::WrongStart, 1}, {R::Truncated, 1}}},
        {"first trailer zero",
         [] {
             QByteArray f = settingsFrame(6);
             f[8] = 0x01;
             f[10] = static_cast<char>(f[10] ^ 0x01);
             return f;
         }(),
         {{R::WrongTrailer, 1}}},
        {"second trailer zero", badSecondZero, {{R::WrongTrailer, 1}}},
        {"check byte", s1.left(10) + '\x00', {{R::WrongCheck, 1}}},
        {"unknown command", frameOf(0x55, {1, 2, 3}), {{R::UnknownCommand, 1}}},
        {"speed 0", frameOf(command::kDisplaySettings, {0x01, 0, 0x02}), {{R::SpeedOutOfRange, 1}}},
        {"speed 100",
         frameOf(command::kDisplaySettings, {0x01, 100, 0x01}),
         {{R::SpeedOutOfRange, 1}}},
        {"clock display 0",
         frameOf(command::kDisplaySettings, {0x01, 10, 0x00}),
         {{R::WrongClockDisplay, 1}}},
        {"clock display 3",
         frameOf(command::kDisplaySettings, {0x01, 10, 0x03}),
         {{R::WrongClockDisplay, 1}}},
        {"fixed byte",
         frameOf(command::kDisplaySettings, {0x02, 10, 0x02}),
         {{R::WrongFixedByte, 1}}},
        {"month not BCD", clockFrame(0x24, 0x1A, 0x01, 0, 0, 0, 1), {{R::NotBcd, 1}}},
        {"second not BCD", clockFrame(0x24, 0x12, 0x25, 0x23, 0x59, 0x5A, 3), {{R::NotBcd, 1}}},
        {"year not BCD", clockFrame(0xA4, 0x12, 0x25, 0x23, 0x59, 0x08, 3), {{R::NotBcd, 1}}},
        {"month 13", clockFrame(0x24, 0x13, 0x01, 0, 0, 0, 1), {{R::ClockOutOfRange, 1}}},
        {"month 0", clockFrame(0x24, 0x00, 0x01, 0, 0, 0, 1), {{R::ClockOutOfRange, 1}}},
        {"31 April", clockFrame(0x24, 0x04, 0x31, 0, 0, 0, 3), {{R::ClockOutOfRange, 1}}},
        {"29 February 2023", clockFrame(0x23, 0x02, 0x29, 0, 0, 0, 3), {{R::ClockOutOfRange, 1}}},
        {"day 0", clockFrame(0x24, 0x01, 0x00, 0, 0, 0, 1), {{R::ClockOutOfRange, 1}}},
        {"hour 24", clockFrame(0x24, 0x12, 0x25, 0x24, 0, 0, 3), {{R::ClockOutOfRange, 1}}},
        {"minute 60", clockFrame(0x24, 0x12, 0x25, 0x23, 0x60, 0, 3), {{R::ClockOutOfRange, 1}}},
        {"second 60", clockFrame(0x24, 0x12, 0x25, 0x23, 0x59, 0x60, 3), {{R::ClockOutOfRange, 1}}},
        {"weekday 0", clockFrame(0x24, 0x12, 0x25, 0x23, 0x59, 0x08, 0), {{R::WrongWeekday, 1}}},
        {"weekday 8", clockFrame(0x24, 0x12, 0x25, 0x23, 0x59, 0x08, 8), {{R::WrongWeekday, 1}}},
        {"Wednesday called Thursday",
         clockFrame(0x24, 0x12, 0x25, 0x23, 0x59, 0x08, 4),
         {{R::WrongWeekday, 1}}},
        {"full cell at 0xFFE1", cellFrame(0xFFE1, 32), {{R::PastStore, 1}}},
        {"full cell at 0xFFFF", cellFrame(0xFFFF, 32), {{R::PastStore, 1}}},
        {"half cell at 0xFFF1", cellFrame(0xFFF1, 16), {{R::PastStore, 1}}},
        {"good: the store's last cells and a leap day",
         cellFrame(0xFFE0, 32) + cellFrame(0xFFF0, 16) + clockFrame(0x24, 0x02, 0x29, 0, 0, 0, 4) +
             clockFrame(0x00, 0x01, 0x01, 0, 0, 0, 6),
         {}},
    };
    // These frames run from 11 to 42 bytes, so a parser waiting for the rest of a cut full cell
    // meets shorter ones. With 20 bytes of a full cell held, the first settings frame ends at byte
    // 31 and must come out there, though the cut frame's length asks for 42.
    const std::vector<QByteArray> good{s1, full, s2, half, clock};
    for (const Case& c : cases) {
        QByteArray stream = c.damage;
        std::vector<QByteArray> expected;
        std::vector<qsizetype> ends;
        const qsizetype damageEnd = stream.size();
        for (const QByteArray& f : good) {
            stream += f;
            expected.push_back(f);
            ends.push_back(stream.size());
        }
        for (bool byteByByte : {false, true}) {
            const Outcome o = run(stream, byteByByte, false);
            const std::string where = std::string(c.name) + (byteByByte ? ", byte by byte" : "");
            EXPECT_EQ(o.rejects, c.rejects) << where;
            // The good frames of the damage itself come first.
            const auto extra = static_cast<std::ptrdiff_t>(o.applied.size() - expected.size());
            ASSERT_GE(extra, 0) << where;
            EXPECT_EQ(std::vector<QByteArray>(o.applied.begin() + extra, o.applied.end()), expected)
                << where;
            if (byteByByte) {
                EXPECT_EQ(std::vector<qsizetype>(o.appliedAt.begin() + extra, o.appliedAt.end()),
                          ends)
                    << where;
                for (std::ptrdiff_t i = 0; i < extra; ++i) EXPECT_LE(o.appliedAt[i], damageEnd);
            }
        }
    }
}

// A quiet line ends what is held; the next frame is judged afresh.
TEST(FrameParser, AQuietLineEndsThePartialFrame) {
    using R = RejectReason;
    const QByteArray full = cellFrame(0x0100, 32), half = cellFrame(0x0120, 16);
    struct Case {
        const char* name;
        // A half cell saying full has 26 bytes and a length that calls for 42, so it can look like
        // a frame still to be finished; once the line is idle it must be named WrongLength, not
        // Truncated.
        QByteArray held;
        std::map<R, int> rejects;
    } cases[] = {
        {"part of a start", full.left(2), {{R::Truncated, 1}}},
        {"part of a header", full.left(4), {{R::Truncated, 1}}},
        {"part of a frame", full.left(30), {{R::Truncated, 1}}},
        {"two parts", half.left(9) + full.left(7), {{R::Truncated, 2}}},
        {"a half cell saying full", withLengthByte(half, 0x25), {{R::WrongLength, 1}}},
        {"a bad half cell", half.left(25) + '\x01', {{R::WrongCheck, 1}}},
        {"nothing", {}, {}},
    };
    for (const Case& c : cases) {
        FrameParser parser;
        Outcome o;
        // The braces are evaluated from left to right, so the bytes are fed before the line goes
        // idle. Rejects from both calls are added up: the table does not say at which of them a
        // reject is due.
        for (const auto& events : {parser.feed(c.held), parser.lineIdle()}) {
            for (const ParseEvent& e : events) {
                EXPECT_FALSE(e.ok) << c.name;
                ++o.rejects[e.reason];
            }
        }
        EXPECT_EQ(o.rejects, c.rejects) << c.name;
        EXPECT_EQ(parser.pending(), 0) << c.name;
        const auto after = parser.feed(settingsFrame(3));
        ASSERT_EQ(after.size(), 1u) << c.name;
        EXPECT_TRUE(after[0].ok) << c.name;
    }
}

TEST(FrameParser, TheLineIsIdleAfterAGapWithBytesHeld) {
    using std::chrono::milliseconds;
    // 49 and 50 ms with the same 41 bytes pin the limit: 50 ms already counts as idle. With
    // nothing held even a full second does not, so a resting line has no frame to end.
    struct Case {
        qsizetype buffered;
        milliseconds quiet;
        bool idle;
    } cases[] = {
        {0, milliseconds(1000), false},  // nothing held: nothing to end
        {1, milliseconds(0), false},
        {41, milliseconds(11), false},  // a 42-byte frame still on the line
        {41, milliseconds(49), false},
        {41, milliseconds(50), true},
        {5, milliseconds(100), true},  // the host's gap between frames
    };
    for (const Case& c : cases) {
        EXPECT_EQ(lineIdleEndsFrame(c.buffered, c.quiet), c.idle)
            << c.buffered << " bytes, " << c.quiet.count() << " ms";
    }
}

namespace {

// Everything a parser gave out for a stream, in order: good frames by their bytes, rejects by
// kind and size.
struct Given {
    std::vector<QByteArray> applied;
    std::vector<std::pair<RejectReason, qsizetype>> rejects;
    // Compared with the size of the stream once the line is idle; a byte lost or counted twice
    // makes the two differ.
    qsizetype bytes = 0;  // in good frames and rejects together
    bool operator==(const Given&) const = default;
};

// Feeds `stream` in reads that end at `cuts` (ascending), then lets the line go quiet.
Given feedInReads(const QByteArray& stream, const std::vector<qsizetype>& cuts) {
    FrameParser parser;
    Given g;
    const auto take = [&g](const std::vector<ParseEvent>& events) {
        for (const ParseEvent& e : events) {
            if (e.ok) {
                g.applied.push_back(e.frame.raw);
                g.bytes += e.frame.raw.size();
            } else {
                g.rejects.emplace_back(e.reason, e.size);
                g.bytes += e.size;
            }
        }
    };
    qsizetype from = 0;
    for (qsizetype cut : cuts) {
        // The second argument is the length of the read, so the cuts may not go down or pass the
        // end of the stream: sliced needs a range inside the view. With no cuts the read after the
        // loop takes the whole stream.
        take(parser.feed(QByteArrayView(stream).sliced(from, cut - from)));
        from = cut;
    }
    take(parser.feed(QByteArrayView(stream).sliced(from)));
    take(parser.lineIdle());
    EXPECT_EQ(parser.pending(), 0);
    return g;
}

std::string describe(const Given& g) {
    std::string s = std::to_string(g.applied.size()) + " good;";
    for (const auto& [reason, size] : g.rejects)
        s += std::string(" ") + rejectReasonName(reason) + " " + std::to_string(size);
    return s;
}

}  // namespace

// How the reads split the stream changes nothing: the same good frames in the same order, the
// same rejects, and every byte either in a good frame or in exactly one reject. Each stream is
// fed whole, in two reads at every split point, and in random reads.
TEST(FrameParser, TheReadsSplittingAStreamChangeNothing) {
    const QByteArray s1 = settingsFrame(1), s2 = settingsFrame(2);
    const QByteArray clock = clockSetPacket({2024, 12, 25, 23, 59, 8, 3});
    const QByteArray full = cellFrame(0x0100, 32), half = cellFrame(0x0120, 16);
    QByteArray badCheck = settingsFrame(9);
    badCheck[10] = static_cast<char>(badCheck[10] ^ 0x01);
    const QByteArray noise = garbage(300);
    // The lengths are given because the second string holds a zero byte, at which a length taken
    // from the text would stop.
    const QByteArray cc("\xCC", 1), cc00("\xCC\x00", 2);
    const QByteArray startInGlyph = [] {
        std::vector<std::uint8_t> body{0x01, 0x00};
        body.resize(34, 0xA5);
        // Body bytes 5 to 8 lie in the glyph, behind the two address bytes, and read like the
        // header of a clock frame. The whole cell is expected as good, so a start inside a frame
        // that fits must not break it up.
        body[5] = kStartByte, body[6] = 0x00, body[7] = 0x01, body[8] = command::kClockSet;
        return buildFrame(command::kDownload, body);
    }();

    struct Case {
        const char* name;
        QByteArray stream;
        // In the first case the 10 bytes of s1 are followed by the start of s2, which falls where
        // the check byte of s1 belongs. That byte must still open s2, so the rejects may take only
        // 10 of the 21 bytes and leave 11 for the good frame.
        std::vector<QByteArray> good;
    } cases[] = {
        {"settings cut by one byte, then settings", s1.left(10) + s2, {s2}},
        {"settings cut by two bytes, then settings", s1.left(9) + s2, {s2}},
        {"full cell cut by one byte, then a half cell", full.left(41) + half, {half}},
        {"full cell cut by two bytes, then settings", full.left(40) + s2, {s2}},
        {"half cell cut by one byte, then a full cell", half.left(25) + full, {full}},
        {"clock cut by one byte, then clock", clock.left(14) + clock, {clock}},
        {"cut right at its start, then settings", cc00 + s2 + cc + half, {s2, half}},
        {"noise after a bad check byte", badCheck + noise + s2, {s2}},
        {"noise after an unknown command", frameOf(0x55, {1, 2, 3}) + noise + s2 + noise, {s2}},
        {"noise after a wrong length", withLengthByte(s1, 0x07) + noise + full, {full}},
        {"noise ending in part of a start", noise + cc + noise + cc00 + s1, {s1}},
        {"a bad frame ending in CC", s1.left(10) + cc + noise + s2, {s2}},
        {"a start inside a good glyph", startInGlyph + s1, {startInGlyph, s1}},
        {"good frames back to back", s1 + full + half + clock + s2, {s1, full, half, clock, s2}},
        {"a half cell saying full", withLengthByte(half, 0x25) + s2, {s2}},
        {"a full cell saying half", withLengthByte(full, 0x15) + s2 + half, {s2, half}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Given whole = feedInReads(c.stream, {});
        EXPECT_EQ(whole.applied, c.good);
        EXPECT_EQ(whole.bytes, c.stream.size());
        for (qsizetype cut = 1; cut < c.stream.size(); ++cut) {
            const Given split = feedInReads(c.stream, {cut});
            EXPECT_EQ(split, whole) << "split after byte " << cut << ": " << describe(split)
                                    << " against " << describe(whole);
        }
        // The seed starts anew for each case and runs on through its 50 rounds, so the rounds
        // differ but a failure comes back the same.
        std::uint32_t seed = 7;
        for (int run = 0; run < 50; ++run) {
            std::vector<qsizetype> cuts;
            for (qsizetype at = 0;;) {
                seed = seed * 1103515245u + 12345u;
                // Reads take 1 to 13 bytes, so none is empty and a 42-byte cell needs at least
                // four. Stopping before the end of the stream leaves at least one byte for the
                // last read.
                at += 1 + (seed >> 16) % 13;
                if (at >= c.stream.size()) break;
                cuts.push_back(at);
            }
            EXPECT_EQ(feedInReads(c.stream, cuts), whole) << "random reads, run " << run;
        }
    }
}
