// The text reading rule, fed any bytes as a file: it never crashes, and what saving the text it
// read writes reads back as that same text.
#include "text/text_file.h"

#include <cstdint>
#include <cstdlib>

using namespace tavlo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > static_cast<std::size_t>(kMaxTextFileBytes)) return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const DecodedText read = textReadFromFileBytes(bytes);
    if (!read.ok) return 0;
    if (textFromFileBytes(bytes) != read.text) std::abort();
    const SavePlan plan = planSave(read.text, read.encoding);
    if (!plan.lost.isEmpty()) return 0;
    const std::optional<QByteArray> saved = fileBytesForText(read.text, plan.encoding);
    if (!saved) std::abort();
    const DecodedText back = textReadFromFileBytes(*saved);
    if (!back.ok || back.text != read.text || back.encoding != plan.encoding) std::abort();
    return 0;
}
