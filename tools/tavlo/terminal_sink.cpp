#include "terminal_sink.h"

#include "protocol/serial_error.h"

#include <cstdio>

namespace tavlo::cli {

namespace {
// False when the text could not be written whole (a pipe whose reader has gone).
bool print(std::FILE* to, QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const QByteArray bytes = text.toUtf8();
    const bool written = std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), to) ==
                             static_cast<size_t>(bytes.size()) &&
                         std::fputc('\n', to) != EOF;
    return std::fflush(to) == 0 && written;
}
}  // namespace

void TerminalSink::endProgressLine() {
    if (!progressLineOpen_) return;
    progressLineOpen_ = false;
    std::fputc('\n', stderr);
}

void TerminalSink::completion(const QString& text) {
    endProgressLine();
    // Where nobody reads the outcome any more, it goes to stderr as far as that is read; the
    // exit status tells the rest.
    if (!print(stdout, text)) print(stderr, text);
}

void TerminalSink::warning(const QString& text) {
    ++warnings_;
    endProgressLine();
    print(stderr, text);
}

void TerminalSink::serialFailure(const SerialError& error, const QString& message) {
    const QString withDevice = fixedSerialMessageWithDevice(error);
    warning(withDevice.isEmpty() ? message : withDevice);
}

}  // namespace tavlo::cli
