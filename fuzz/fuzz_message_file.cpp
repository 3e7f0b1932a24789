// The message file reader, fed any bytes: it never crashes, and a message it reads is written
// and read back as itself.
#include "message/message_file.h"

#include <cstdint>
#include <cstdlib>

using namespace tavlo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const MessageRead read = parseMessageFile(bytes);
    if (!read.message) {
        // A refusal always says why, in both languages.
        if (read.refusal.chinese.isEmpty() || read.refusal.english.isEmpty()) std::abort();
        return 0;
    }
    const QByteArray written = formatMessageFile(*read.message);
    const MessageRead back = parseMessageFile(written);
    if (!back.message || !(*back.message == *read.message)) std::abort();
    return 0;
}
