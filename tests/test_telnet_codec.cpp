/*
 * Checks the Telnet layer as exact bytes in both directions: what is escaped or built for sending,
 * and how a received stream is split into data and events. Wire bytes are written as hex text, so
 * a row can be read byte by byte. The decoder carries state from one feed to the next, so each
 * pass over a row starts with a fresh one. The replies are checked on hand-built events, apart
 * from the decoder.
 */
#include "protocol/telnet_codec.h"

#include <gtest/gtest.h>

#include <vector>

namespace tavlo {
namespace {

using namespace telnet;

QByteArray hex(const char* text) {
    return QByteArray::fromHex(text);
}

struct Escape {
    const char* name;
    const char* data;
    const char* wire;
};

// Only 0xFF changes the length: three of them become six, while the 0d 00 and 0d 0a pairs pass as
// they are.
const Escape kEscapes[] = {
    {"plain", "cc0001890500", "cc0001890500"},
    {"one_ff", "00ff00", "00ffff00"},
    {"run_of_ff", "ffffff", "ffffffffffff"},
    {"cr_nul_untouched", "0d000d0a", "0d000d0a"},
    {"empty", "", ""},
};

TEST(TelnetCodec, DoublesEvery0xFF) {
    for (const Escape& row : kEscapes) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(telnetEscape(hex(row.data)).toHex(), hex(row.wire).toHex());
        // And the decoder gives the data back unchanged, even split byte by byte.
        TelnetDecoder whole;
        EXPECT_EQ(whole.feed(hex(row.wire)).data.toHex(), hex(row.data).toHex());
        TelnetDecoder split;
        QByteArray data;
        // One byte per feed cuts between the two bytes of a doubled 0xFF, so the decoder has to
        // remember the first until the second arrives.
        for (char c : hex(row.wire)) data += split.feed(QByteArray(1, c)).data;
        EXPECT_EQ(data.toHex(), hex(row.data).toHex());
    }
}

TEST(TelnetCodec, BuildsTheLineSetup) {
    // In order: WILL 44, WILL 0, DO 0, WILL 3, DO 3, where 44 (0x2c) is the COM port option, 0 is
    // binary and 3 is suppress go-ahead.
    EXPECT_EQ(telnetOpening().toHex(), hex("fffb2cfffb00fffd00fffb03fffd03").toHex());
    // 38400 = 0x00009600; 8 data bits; parity NONE; one stop bit; line-state mask: transmitter
    // empty.
    EXPECT_EQ(comPortLineSetup(38400, 8).toHex(), hex("fffa2c0100009600fff0"
                                                      "fffa2c0208fff0"
                                                      "fffa2c0301fff0"
                                                      "fffa2c0401fff0"
                                                      "fffa2c0a40fff0")
                                                      .toHex());
    // A value byte 0xFF is doubled inside a subnegotiation too.
    EXPECT_EQ(comPortCommand(kSetBaudRate, hex("000000ff")).toHex(),
              hex("fffa2c01000000fffffff0").toHex());
}

// The events must come in wire order. A COM port reply carries the command's code plus 100, so
// baud rate command 1 returns as 101 (0x65).
struct Incoming {
    const char* name;
    const char* wire;
    const char* data;
    std::vector<TelnetEvent> events;
};

const std::vector<Incoming>& incoming() {
    using K = TelnetEvent::Kind;
    static const std::vector<Incoming> rows = {
        {"negotiation_around_data",
         "41fffb0342fffd2c43",
         "414243",
         {{K::Will, 3, 0, {}}, {K::Do, 44, 0, {}}}},
        {"wont_and_dont", "fffc01fffe05", "", {{K::Wont, 1, 0, {}}, {K::Dont, 5, 0, {}}}},
        {"baud_reply", "fffa2c6500009600fff0", "", {{K::ComPort, 44, 101, hex("00009600")}}},
        {"linestate_notify", "fffa2c6a60fff0", "", {{K::ComPort, 44, 106, hex("60")}}},
        {"escaped_ff_in_value", "fffa2c6afffffff0", "", {{K::ComPort, 44, 106, hex("ff")}}},
        {"nop_is_dropped", "01fff102", "0102", {{K::Other, 241, 0, {}}}},
        {"data_ff", "ffff", "ff", {}},
    };
    return rows;
}

TEST(TelnetCodec, SplitsDataFromCommands) {
    for (const Incoming& row : incoming()) {
        SCOPED_TRACE(row.name);
        // 1000 exceeds every row and feeds it whole. With 3, the baud reply arrives as fffa2c,
        // 650000, 9600ff, f0, which cuts the closing ff f0 in two.
        for (int chunk : {1000, 1, 3}) {
            SCOPED_TRACE(chunk);
            TelnetDecoder decoder;
            const QByteArray wire = hex(row.wire);
            TelnetDecoded all;
            for (qsizetype at = 0; at < wire.size(); at += chunk) {
                TelnetDecoded part = decoder.feed(wire.mid(at, chunk));
                all.data += part.data;
                all.events.insert(all.events.end(), part.events.begin(), part.events.end());
            }
            EXPECT_EQ(all.data.toHex(), hex(row.data).toHex());
            EXPECT_EQ(all.events, row.events);
        }
    }
}

// A lineState of -1 means the event carries none; it cannot clash with a real value, which is one
// byte.
struct Reply {
    const char* name;
    TelnetEvent event;
    const char* reply;
    int lineState;
};

TEST(TelnetCodec, AnswersNegotiationsAndReadsTheLineState) {
    using K = TelnetEvent::Kind;
    // Options the opening already offered or asked for get no answer, since the peer's message is
    // itself the agreement. Others are refused: WILL 1 gets DONT (fffe01), DO 24 gets WONT
    // (fffc18).
    const Reply rows[] = {
        {"do_com_port_is_agreed", {K::Do, 44, 0, {}}, "", -1},
        {"will_binary_is_agreed", {K::Will, 0, 0, {}}, "", -1},
        {"will_sga_is_agreed", {K::Will, 3, 0, {}}, "", -1},
        {"will_echo_is_refused", {K::Will, 1, 0, {}}, "fffe01", -1},
        {"do_terminal_type_is_refused", {K::Do, 24, 0, {}}, "fffc18", -1},
        {"wont_needs_no_answer", {K::Wont, 1, 0, {}}, "", -1},
        {"linestate_empty", {K::ComPort, 44, 106, hex("60")}, "", 0x60},
        {"linestate_busy", {K::ComPort, 44, 106, hex("01")}, "", 0x01},
        {"baud_reply_is_no_linestate", {K::ComPort, 44, 101, hex("00009600")}, "", -1},
    };
    for (const Reply& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(telnetReply(row.event).toHex(), hex(row.reply).toHex());
        EXPECT_EQ(lineStateOf(row.event), row.lineState);
    }
}

}  // namespace
}  // namespace tavlo
