#include "command_packet.h"
#include "frame_parser.h"
#include "sign_model.h"

#include <gtest/gtest.h>

using namespace tavlo;

namespace {

CommandPacket settingsFrame(int speed) {
    return displaySettingsPacket({speed, true});
}

std::vector<ParseEvent> feedAll(FrameParser& parser, const QByteArray& bytes, bool byteByByte) {
    std::vector<ParseEvent> all;
    if (!byteByByte) return parser.feed(bytes);
    for (char b : bytes) {
        for (ParseEvent& e : parser.feed(QByteArrayView(&b, 1))) all.push_back(std::move(e));
    }
    return all;
}

}  // namespace

TEST(FrameParser, RejectsDamagedFramesAndDecodesTheFramesAfterThem) {
    CommandPacket badCheck = settingsFrame(3);
    badCheck[badCheck.size() - 1] = static_cast<char>(badCheck[badCheck.size() - 1] ^ 0x01);
    CommandPacket badLength = settingsFrame(4);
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
