/*
 * Builds the client's side of a telnet serial session as ready-to-send byte strings and splits the
 * server's bytes into data and events. The builders and the reply functions keep no state; the
 * decoder alone remembers its state, the pending verb and the subnegotiation gathered so far
 * between calls. Events from the decoder feed both telnetReply, which answers negotiations, and
 * lineStateOf, which picks out line-state reports. The option choices in the opening, in weOffer
 * and weAskFor, and in telnetReply depend on each other and have to change together.
 */
#include "protocol/telnet_codec.h"

namespace tavlo {

using namespace telnet;

namespace {

QByteArray bytes(std::initializer_list<std::uint8_t> list) {
    QByteArray out;
    for (std::uint8_t b : list) out.append(static_cast<char>(b));
    return out;
}

bool weOffer(std::uint8_t option) {
    return option == kComPortOption || option == kBinary;
}

bool weAskFor(std::uint8_t option) {
    return option == kBinary || option == kSuppressGoAhead;
}

}  // namespace

QByteArray telnetEscape(const QByteArray& data) {
    QByteArray out;
    // Exact final size, since each 0xFF adds one byte: 41 FF 42 reserves 4.
    out.reserve(data.size() + data.count(static_cast<char>(kIac)));
    for (char c : data) {
        out.append(c);
        if (static_cast<std::uint8_t>(c) == kIac) out.append(c);
    }
    return out;
}

QByteArray comPortCommand(std::uint8_t command, const QByteArray& value) {
    // Only the value is escaped: a 0xFF in it would otherwise read as the start of a command and
    // cut the subnegotiation short.
    return bytes({kIac, kSb, kComPortOption, command}) + telnetEscape(value) + bytes({kIac, kSe});
}

QByteArray telnetOpening() {
    return bytes({kIac, kWill, kComPortOption, kIac, kWill, kBinary, kIac, kDo, kBinary, kIac,
                  kWill, kSuppressGoAhead, kIac, kDo, kSuppressGoAhead});
}

QByteArray comPortLineSetup(std::uint32_t baudRate, std::uint8_t dataBits) {
    // The casts keep the low eight bits of each shift: 9600 is 0x2580 and gives 00 00 25 80.
    const QByteArray baud =
        bytes({static_cast<std::uint8_t>(baudRate >> 24), static_cast<std::uint8_t>(baudRate >> 16),
               static_cast<std::uint8_t>(baudRate >> 8), static_cast<std::uint8_t>(baudRate)});
    return comPortCommand(kSetBaudRate, baud) + comPortCommand(kSetDataSize, bytes({dataBits})) +
           comPortCommand(kSetParity, bytes({kParityNone})) +
           comPortCommand(kSetStopSize, bytes({kStopSizeOne})) +
           comPortCommand(kSetLineStateMask, bytes({kTransmitterEmpty}));
}

TelnetDecoded TelnetDecoder::feed(const QByteArray& in) {
    TelnetDecoded out;
    for (char c : in) {
        const auto b = static_cast<std::uint8_t>(c);
        switch (state_) {
            case State::Data:
                if (b == kIac)
                    state_ = State::Iac;
                else
                    out.data.append(c);
                break;
            case State::Iac:
                if (b == kIac) {
                    out.data.append(c);
                    state_ = State::Data;
                } else if (b >= kWill && b <= kDont) {
                    // Kept in a member because the option byte may only arrive with the next
                    // chunk.
                    verb_ = b;
                    state_ = State::Option;
                } else if (b == kSb) {
                    sub_.clear();
                    state_ = State::Sub;
                } else {
                    // NOP, GA, DM, BRK, AYT...: nothing the line needs.
                    out.events.push_back({TelnetEvent::Kind::Other, b, 0, {}});
                    state_ = State::Data;
                }
                break;
            case State::Option: {
                TelnetEvent e;
                // State::Iac lets only 251 to 254 through as a verb, so the last branch can only
                // be DONT.
                e.kind = verb_ == kWill   ? TelnetEvent::Kind::Will
                         : verb_ == kWont ? TelnetEvent::Kind::Wont
                         : verb_ == kDo   ? TelnetEvent::Kind::Do
                                          : TelnetEvent::Kind::Dont;
                e.option = b;
                out.events.push_back(e);
                state_ = State::Data;
                break;
            }
            case State::Sub:
                if (b == kIac)
                    state_ = State::SubIac;
                else
                    sub_.append(c);
                break;
            case State::SubIac:
                if (b == kIac) {
                    sub_.append(c);
                    state_ = State::Sub;
                    break;
                }
                // IAC SE ends it; any other command inside a subnegotiation ends it too (the
                // sender broke the rules; its bytes are not data).
                if (sub_.size() >= 2 && static_cast<std::uint8_t>(sub_[0]) == kComPortOption) {
                    // The first byte is the option, the second the command, the rest the value,
                    // possibly empty: 2C 6A 60 gives command 106 with value 60.
                    out.events.push_back({TelnetEvent::Kind::ComPort, kComPortOption,
                                          static_cast<std::uint8_t>(sub_[1]), sub_.mid(2)});
                } else {
                    // The value here still starts with the option byte, unlike a ComPort event's.
                    out.events.push_back({TelnetEvent::Kind::Other, kSb, 0, sub_});
                }
                sub_.clear();
                state_ = State::Data;
                break;
        }
    }
    return out;
}

QByteArray telnetReply(const TelnetEvent& event) {
    switch (event.kind) {
        case TelnetEvent::Kind::Do:
            // kSuppressGoAhead is tested apart because weOffer leaves it out, though the opening
            // sends WILL for it.
            if (weOffer(event.option) || event.option == kSuppressGoAhead) return {};
            return bytes({kIac, kWont, event.option});
        case TelnetEvent::Kind::Will:
            if (weAskFor(event.option)) return {};
            return bytes({kIac, kDont, event.option});
        // WONT and DONT get no answer, nor do events that are not negotiations.
        default:
            return {};
    }
}

int lineStateOf(const TelnetEvent& event) {
    if (event.kind != TelnetEvent::Kind::ComPort) return -1;
    if (event.command != kNotifyLineState + kServerOffset || event.value.size() != 1) return -1;
    // Going through an unsigned byte keeps the result in 0 to 255; where char is signed, 0xFF
    // would otherwise come out as -1, the "no line state" result.
    return static_cast<std::uint8_t>(event.value[0]);
}

}  // namespace tavlo
