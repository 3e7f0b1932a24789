#include "terminal_sink.h"

#include "protocol/serial_error.h"

#include <cstdio>

namespace tavlo::cli {

namespace {
void print(std::FILE* to, QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), to);
    std::fputc('\n', to);
    std::fflush(to);
}
}  // namespace

void TerminalSink::endProgressLine() {
    if (!progressLineOpen_) return;
    progressLineOpen_ = false;
    std::fputc('\n', stderr);
}

void TerminalSink::completion(const QString& text) {
    endProgressLine();
    print(stdout, text);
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
