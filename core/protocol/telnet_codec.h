#pragma once

#include <QByteArray>

#include <cstdint>
#include <vector>

namespace tavlo {

// Telnet as a serial device server speaks it (RFC 854) with the COM-PORT-OPTION of RFC 2217:
// pure functions and a decoder over bytes, so the byte rules are tested without a socket.
namespace telnet {
constexpr std::uint8_t kIac = 255;
constexpr std::uint8_t kDont = 254;
constexpr std::uint8_t kDo = 253;
constexpr std::uint8_t kWont = 252;
constexpr std::uint8_t kWill = 251;
constexpr std::uint8_t kSb = 250;
constexpr std::uint8_t kSe = 240;

constexpr std::uint8_t kBinary = 0;           // TRANSMIT-BINARY: no CR NUL rules on the data
constexpr std::uint8_t kSuppressGoAhead = 3;  // character at a time, no GA
constexpr std::uint8_t kComPortOption = 44;

// COM-PORT-OPTION commands, client to server; the server answers with the same code + 100.
constexpr std::uint8_t kSetBaudRate = 1;
constexpr std::uint8_t kSetDataSize = 2;
constexpr std::uint8_t kSetParity = 3;
constexpr std::uint8_t kSetStopSize = 4;
constexpr std::uint8_t kNotifyLineState = 6;
constexpr std::uint8_t kSetLineStateMask = 10;
constexpr std::uint8_t kServerOffset = 100;

constexpr std::uint8_t kParityNone = 1;
constexpr std::uint8_t kStopSizeOne = 1;
// Line-state bit: the transmit shift register is empty, every byte is out on the wire.
constexpr std::uint8_t kTransmitterEmpty = 0x40;
}  // namespace telnet

// Data bytes as telnet carries them: every 0xFF doubled.
QByteArray telnetEscape(const QByteArray& data);

// IAC SB COM-PORT-OPTION command value IAC SE, the value escaped.
QByteArray comPortCommand(std::uint8_t command, const QByteArray& value);

// What the client says first: it will speak COM-PORT-OPTION, and both directions are binary
// with go-ahead suppressed, so a frame's CR NUL and 0xFF bytes pass as they are.
QByteArray telnetOpening();

// The line of the far port: baud rate (4 bytes, high first), 8 data bits, no parity, 1 stop bit,
// and line-state reports for the transmitter becoming empty.
QByteArray comPortLineSetup(std::uint32_t baudRate, std::uint8_t dataBits);

// One thing the server said that is not data.
struct TelnetEvent {
    enum class Kind { Will, Wont, Do, Dont, ComPort, Other };
    Kind kind = Kind::Other;
    std::uint8_t option = 0;   // Will/Wont/Do/Dont; the command byte for Other
    std::uint8_t command = 0;  // ComPort: the server's command code (client code + 100)
    QByteArray value;          // ComPort: the value, unescaped
    bool operator==(const TelnetEvent&) const = default;
};

struct TelnetDecoded {
    QByteArray data;
    std::vector<TelnetEvent> events;
};

// Splits what the server sends into data and telnet commands. Keeps its place across chunks:
// a segment may end inside a command.
class TelnetDecoder {
  public:
    TelnetDecoded feed(const QByteArray& bytes);

  private:
    enum class State { Data, Iac, Option, Sub, SubIac };
    State state_ = State::Data;
    std::uint8_t verb_ = 0;
    QByteArray sub_;
};

// The client's answer to a negotiation: it agrees to what it offered or asked for itself
// (COM-PORT-OPTION, BINARY, SUPPRESS-GO-AHEAD) without a reply (the server's word acknowledges
// the client's), and refuses anything else once. Empty when nothing is to be said.
QByteArray telnetReply(const TelnetEvent& event);

// A NOTIFY-LINESTATE from the server: the line-state byte, or -1 for any other event.
int lineStateOf(const TelnetEvent& event);

}  // namespace tavlo
