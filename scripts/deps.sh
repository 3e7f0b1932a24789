# Sourced by run.sh, test.sh and bench.sh: makes sure the Debian packages they need are installed.
# As root it installs what is missing; otherwise it names the command.
#   tavlo_install_deps          what building and running the programs need (run.sh)
#   tavlo_install_deps tests    that and the test and benchmark toolchain (test.sh, bench.sh)

# Building and running: compiler, Qt, the fonts the glyphs are drawn with, the sources of the
# font files, and xdg-utils, which opens the driver guide in the browser.
TAVLO_PACKAGES=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-serialport-dev libgl-dev zlib1g-dev
  qt6-translations-l10n
  fonts-wqy-zenhei fonts-dejavu-core unifont
  fonts-arphic-uming fonts-arphic-ukai fonts-liberation2
  libopencc-dev libopencc-data opencc
  xdg-utils
)

# The tests and benchmarks: GoogleTest, Google Benchmark, Qt SVG (the icon test), clang-format
# (the style test), Xvfb (the screenshots), openbox, xrdb and the XCB headers (the windows on a
# laptop's desktop, scripts/desktop_session.sh), the validators of the desktop entries, the
# AppStream metainfo and the .deb, git (the source listing) and MinGW (the Windows sources check).
TAVLO_TEST_PACKAGES=(
  libgtest-dev libgmock-dev libbenchmark-dev qt6-svg-dev clang-format
  xvfb xauth openbox x11-xserver-utils libxcb1-dev
  desktop-file-utils appstream lintian git
  g++-mingw-w64-x86-64-posix
)

# The packages of the named lists that are not installed.
tavlo_missing_packages() {
  local missing=() list p
  for list in "$@"; do
    local -n packages=$list
    for p in "${packages[@]}"; do
      dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
  done
  echo "${missing[@]}"
}

tavlo_install_deps() {
  local lists=(TAVLO_PACKAGES)
  [ "${1:-}" = tests ] && lists+=(TAVLO_TEST_PACKAGES)
  if ! command -v dpkg-query >/dev/null 2>&1; then
    echo "Not a Debian system: install Qt 6 (Widgets, SerialPort), CMake, GoogleTest, Google Benchmark," >&2
    echo "WenQuanYi Zen Hei, GNU Unifont and the Unicode data files by hand." >&2
    return 0
  fi
  local missing
  missing=$(tavlo_missing_packages "${lists[@]}")
  [ -z "$missing" ] && return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "Some packages are missing. Install them with:" >&2
    echo "  sudo apt-get install -y $missing" >&2
    exit 1
  fi
  echo "Installing: $missing"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  # shellcheck disable=SC2086
  apt-get install -y -qq $missing
}
