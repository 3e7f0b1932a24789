#!/usr/bin/env bash
# The Windows build cannot run here, but a Windows compiler can read every source it would
# build: the shared files and the *_windows.cpp ones, against MinGW's Windows headers (with this
# machine's Qt headers, as system headers). Catches Linux-only calls and includes that slipped
# into shared code, and mistakes in the Windows files.
set -euo pipefail
cd "$(dirname "$0")/.."
cxx=${1:-x86_64-w64-mingw32-g++-posix}
qt=$(dirname "$(find /usr/include -maxdepth 3 -type d -name QtCore -path '*qt6*' | head -n 1)")
export CXX_CMD="$cxx -std=c++20 -fsyntax-only -Wall -Wextra -Wshadow -Werror -DQT_NO_VERSION_TAGGING
  -isystem $qt -isystem $qt/QtCore -isystem $qt/QtGui -isystem $qt/QtWidgets -isystem $qt/QtSerialPort
  -Icore/glyph -Icore/port -Icore/protocol -Iui -Iicons -Itools/tavlo -Itools/common -Itools/mkfont"
git ls-files 'core/*.cpp' 'ui/*.cpp' 'apps/*.cpp' 'tools/tavlo/*.cpp' 'tools/mkfont/*.cpp' \
  'tools/common/*.cpp' 'icons/*.cpp' | grep -v -e '_linux\.cpp$' -e 'code_page_icu\.cpp$' -e '_opencc\.cpp$' |
  xargs -P "$(nproc)" -I{} sh -c '$CXX_CMD {} || { echo "not Windows-clean: {}" >&2; exit 255; }'
