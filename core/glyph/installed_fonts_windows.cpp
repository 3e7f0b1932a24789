#include "glyph/installed_fonts.h"

#include <windows.h>

namespace tavlo {

namespace {

int CALLBACK noteFound(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
    *reinterpret_cast<bool*>(found) = true;
    return 0;  // one is enough
}

}  // namespace

bool isInstalledFamily(const QString& name) {
    const QString face = name.trimmed();
    if (face.isEmpty() || face.size() >= LF_FACESIZE) return false;
    // GDI takes a family by its English name and by its localized one alike.
    LOGFONTW wanted{};
    wanted.lfCharSet = DEFAULT_CHARSET;
    face.toWCharArray(wanted.lfFaceName);
    wanted.lfFaceName[face.size()] = L'\0';
    bool found = false;
    HDC screen = ::GetDC(nullptr);
    ::EnumFontFamiliesExW(screen, &wanted, reinterpret_cast<FONTENUMPROCW>(noteFound),
                          reinterpret_cast<LPARAM>(&found), 0);
    ::ReleaseDC(nullptr, screen);
    return found;
}

}  // namespace tavlo
