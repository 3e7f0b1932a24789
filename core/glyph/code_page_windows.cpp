#include "glyph/code_page.h"

#include <windows.h>

namespace tavlo {

namespace {
// GBK is code page 936 whatever the system's own ANSI code page is.
constexpr UINT kCodePage = 936;
// Without best fit a character GBK lacks becomes the default character "?" instead of a
// look-alike, as the GBK converter of the other platforms does.
constexpr DWORD kToFlags = WC_NO_BEST_FIT_CHARS;
}  // namespace

bool codePageAvailable() {
    return IsValidCodePage(kCodePage) != 0;
}

QByteArray toCodePage(const QString& text) {
    if (text.isEmpty()) return {};
    const auto* wide = reinterpret_cast<const wchar_t*>(text.utf16());
    const int wideLength = static_cast<int>(text.size());
    const int size =
        WideCharToMultiByte(kCodePage, kToFlags, wide, wideLength, nullptr, 0, nullptr, nullptr);
    if (size <= 0) return {};
    QByteArray out(size, Qt::Uninitialized);
    const int written = WideCharToMultiByte(kCodePage, kToFlags, wide, wideLength, out.data(), size,
                                            nullptr, nullptr);
    out.truncate(written > 0 ? written : 0);
    return out;
}

QString fromCodePage(const QByteArray& bytes) {
    if (bytes.isEmpty()) return {};
    const int length = static_cast<int>(bytes.size());
    const int size = MultiByteToWideChar(kCodePage, 0, bytes.constData(), length, nullptr, 0);
    if (size <= 0) return {};
    QString out(size, Qt::Uninitialized);
    const int written = MultiByteToWideChar(kCodePage, 0, bytes.constData(), length,
                                            reinterpret_cast<wchar_t*>(out.data()), size);
    out.truncate(written > 0 ? written : 0);
    return out;
}

QString fromCodePageChecked(const QByteArray& bytes, bool* valid) {
    *valid = true;
    if (bytes.isEmpty()) return {};
    const int length = static_cast<int>(bytes.size());
    // With MB_ERR_INVALID_CHARS the conversion fails on the first sequence 936 does not define.
    if (MultiByteToWideChar(kCodePage, MB_ERR_INVALID_CHARS, bytes.constData(), length, nullptr,
                            0) <= 0) {
        *valid = false;
    }
    return fromCodePage(bytes);
}

}  // namespace tavlo
