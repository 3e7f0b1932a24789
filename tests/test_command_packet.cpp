/*
 * Builds command frames and compares them with written-out hex, so a change to the wire layout
 * shows up as a differing dump. A frame here is CC 00 01, a command byte, a length byte, the body,
 * two zero bytes and a checksum that brings the XOR of the whole frame to zero. The literal frames
 * pin the layout, and a sweep over generated glyphs, addresses and settings checks the length and
 * checksum rules beyond them.
 */
#include "protocol/command_packet.h"
#include "protocol/commands.h"

#include <gtest/gtest.h>

using namespace tavlo;

namespace {

QByteArray hex(const char* text) {
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// Appends a C string, so the byte must not be zero: "\x00" would add nothing.
QByteArray repeated(const char* byte, int count) {
    QByteArray out;
    for (int i = 0; i < count; ++i) out += byte;
    return out;
}

}  // namespace

TEST(CommandPacket, DisplaySettingsFrames) {
    struct Case {
        DisplaySettings settings;
        const char* frame;
    } cases[] = {
        {{10, true}, "CC 00 01 8C 06 01 0A 02 00 00 4E"},
        {{1, false}, "CC 00 01 8C 06 01 01 01 00 00 46"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(displaySettingsPacket(c.settings).toHex(' '), hex(c.frame).toHex(' '));
    }
    const CommandPacket fastest = displaySettingsPacket({99, true});
    EXPECT_EQ(static_cast<unsigned char>(fastest[6]), 0x63);  // plain binary, not BCD
}

TEST(CommandPacket, ClockSetFieldsAreBcdWithMondayOne) {
    struct Case {
        QDateTime when;
        const char* body;  // bytes 5..11
    } cases[] = {
        // Wednesday 25 December 2024, 23:59:08
        {QDateTime(QDate(2024, 12, 25), QTime(23, 59, 8)), "24 12 25 23 59 08 03"},
        // Sunday: weekday 7
        {QDateTime(QDate(2024, 12, 29), QTime(0, 0, 0)), "24 12 29 00 00 00 07"},
        // Monday: weekday 1; year 2009 gives 09
        {QDateTime(QDate(2009, 9, 7), QTime(9, 5, 1)), "09 09 07 09 05 01 01"},
        // Year 2000 gives 00
        {QDateTime(QDate(2000, 1, 1), QTime(12, 30, 45)), "00 01 01 12 30 45 06"},
        {QDateTime(QDate(2026, 12, 31), QTime(19, 10, 59)), "26 12 31 19 10 59 04"},
    };
    for (const Case& c : cases) {
        const CommandPacket frame = clockSetPacket(signDateTimeOf(c.when));
        // Asserted first because the slices below rely on fixed positions: 5 header bytes, 7 BCD
        // bytes, 2 zeros and the checksum make 15.
        ASSERT_EQ(frame.size(), 15);
        EXPECT_EQ(frame.left(5).toHex(' '), hex("CC 00 01 62 0A").toHex(' '));
        EXPECT_EQ(frame.mid(5, 7).toHex(' '), hex(c.body).toHex(' '))
            << c.when.toString().toStdString();
        EXPECT_EQ(frame.mid(12, 2), hex("00 00"));
        EXPECT_EQ(xorOf(frame), 0);
    }
    EXPECT_EQ(
        clockSetPacket(signDateTimeOf(QDateTime(QDate(2024, 12, 25), QTime(23, 59, 8)))).toHex(' '),
        hex("CC 00 01 62 0A 24 12 25 23 59 08 03 00 00 C7").toHex(' '));
}

TEST(CommandPacket, CellFramesMatchTheAllDarkExamples) {
    std::array<std::uint8_t, 16> half{};
    half.fill(0xFF);
    std::array<std::uint8_t, 32> full{};
    full.fill(0xFF);
    // An even number of FF bytes cancels out under XOR, so the checksum comes from the other
    // bytes: CC^01^89^15^01 gives 50 for the half cell.
    EXPECT_EQ(halfCellPacket(0x0100, half).toHex(' '),
              (hex("CC 00 01 89 15 01 00") + repeated("\xFF", 16) + hex("00 00 50")).toHex(' '));
    EXPECT_EQ(fullCellPacket(0x0110, full).toHex(' '),
              (hex("CC 00 01 89 25 01 10") + repeated("\xFF", 32) + hex("00 00 70")).toHex(' '));
}

TEST(CommandPacket, EveryFrameXorsToZero) {
    std::array<std::uint8_t, 32> full{};
    std::array<std::uint8_t, 16> half{};
    for (int seed = 0; seed < 64; ++seed) {
        for (std::size_t i = 0; i < full.size(); ++i)
            full[i] = static_cast<std::uint8_t>(seed * 37 + i * 11);
        for (std::size_t i = 0; i < half.size(); ++i)
            half[i] = static_cast<std::uint8_t>(seed * 13 + i * 7);
        // The largest address is 63 * 1021 = 64323, which still fits in 16 bits.
        const auto address = static_cast<std::uint16_t>(seed * 1021);
        for (const CommandPacket& f : {fullCellPacket(address, full), halfCellPacket(address, half),
                                       displaySettingsPacket({seed % 99 + 1, seed % 2 == 0})}) {
            EXPECT_EQ(xorOf(f), 0);
            // The length byte counts what follows it, checksum included: 2 address bytes, 16 glyph
            // bytes, 2 zeros and the checksum make 21 (0x15) for a half cell, in a frame of 26.
            EXPECT_EQ(f.size(), static_cast<unsigned char>(f[4]) + 5);
        }
    }
}

TEST(CommandPacket, BcdRoundTrip) {
    // Two decimal digits are the limit of one BCD byte, so the round trip stops at 99.
    for (int v = 0; v < 100; ++v) EXPECT_EQ(fromBcd(toBcd(v)), v);
    EXPECT_EQ(toBcd(25), 0x25);
    EXPECT_EQ(toBcd(9), 0x09);
}
