/*
 * Asks for a key's passphrase on the Windows console and returns it as UTF-8, or nothing when the
 * console cannot be opened or read. Echo is switched off for one read, and the mode found before
 * is then put back.
 */
#include "passphrase_prompt.h"

#include <windows.h>

namespace tavlo::cli {

std::optional<QByteArray> askPassphraseOnTerminal(const QString& keyFile) {
    // The console itself, not stdin: a text piped in is the message, never the passphrase.
    const HANDLE in = CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, 0, nullptr);
    const HANDLE out = CreateFileW(L"CONOUT$", GENERIC_WRITE, FILE_SHARE_WRITE, nullptr,
                                   OPEN_EXISTING, 0, nullptr);
    if (in == INVALID_HANDLE_VALUE || out == INVALID_HANDLE_VALUE) return std::nullopt;
    const std::wstring prompt =
        QStringLiteral("密钥 %1 的密码 / Passphrase for the key %1: ").arg(keyFile).toStdWString();
    DWORD n = 0;
    WriteConsoleW(out, prompt.c_str(), static_cast<DWORD>(prompt.size()), &n, nullptr);
    DWORD mode = 0;
    GetConsoleMode(in, &mode);
    // Only the echo bit is cleared; the other input settings stay as the user's console has them.
    SetConsoleMode(in, mode & ~ENABLE_ECHO_INPUT);
    wchar_t buffer[1024];
    DWORD read = 0;
    const bool ok = ReadConsoleW(in, buffer, 1024, &read, nullptr);
    // Restored before the result is looked at, so a failed read also gets its echo back.
    SetConsoleMode(in, mode);
    // With echo off, the user's Enter does not move the cursor, so the line is ended here.
    WriteConsoleW(out, L"\r\n", 2, &n, nullptr);
    CloseHandle(in);
    CloseHandle(out);
    if (!ok) return std::nullopt;
    // The count includes the line end: "abc" and Enter read as 5 characters, and the loop cuts
    // them back to 3.
    QString text = QString::fromWCharArray(buffer, static_cast<int>(read));
    while (text.endsWith(QLatin1Char('\n')) || text.endsWith(QLatin1Char('\r'))) text.chop(1);
    return text.toUtf8();
}

}  // namespace tavlo::cli
