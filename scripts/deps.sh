# Sourced by run.sh, test.sh and bench.sh: makes sure the Debian packages they need are installed.
# As root it installs what is missing; otherwise it names the command.
#   tavlo_install_deps          what building and running the programs need (run.sh)
#   tavlo_install_deps tests    that and the test and benchmark toolchain (test.sh, bench.sh)
#   tavlo_generate_locales      the locales the tests run the programs in (test.sh)

# Building and running: compiler, Qt, the fonts the glyphs are drawn with, the sources of the
# font files, and xdg-utils, which opens the driver guide in the browser.
TAVLO_PACKAGES=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-serialport-dev libgl-dev zlib1g-dev libfontconfig-dev
  qt6-translations-l10n
  fonts-wqy-zenhei fonts-dejavu-core unifont
  fonts-arphic-uming fonts-arphic-ukai fonts-liberation2
  libopencc-dev libopencc-data opencc
  xdg-utils
)

# The tests and benchmarks: GoogleTest, Google Benchmark, Qt SVG (the icon test), clang-format
# (the style test), Xvfb (the screenshots), openbox, xrdb and the XCB headers (the windows on a
# laptop's desktop, scripts/desktop_session.sh), the validators of the desktop entries, the
# AppStream metainfo and the .deb, git (the source listing), MinGW (the Windows sources check) and
# the locales (the suite runs in the users' zh_CN.UTF-8 as well as in C).
TAVLO_TEST_PACKAGES=(
  libgtest-dev libgmock-dev libbenchmark-dev qt6-svg-dev clang-format
  xvfb xauth openbox x11-xserver-utils libxcb1-dev
  desktop-file-utils appstream lintian git
  g++-mingw-w64-x86-64-posix locales ser2net openssl
)

# The locales the tests run the programs in, besides C and C.UTF-8, which glibc always has: the
# users' own, Taiwan's, and English.
TAVLO_TEST_LOCALES=(zh_CN.UTF-8 zh_TW.UTF-8 en_US.UTF-8)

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

# Generates the locales of TAVLO_TEST_LOCALES that are missing (as root, through /etc/locale.gen
# and locale-gen); with all of them there it only looks.
tavlo_generate_locales() {
  command -v locale >/dev/null 2>&1 || return 0
  local have missing=() l
  # locale -a spells them zh_CN.utf8.
  have=$(locale -a 2>/dev/null | tr '[:upper:]' '[:lower:]' | sed 's/utf-8/utf8/')
  for l in "${TAVLO_TEST_LOCALES[@]}"; do
    local spelled
    spelled=$(echo "$l" | tr '[:upper:]' '[:lower:]' | sed 's/utf-8/utf8/')
    grep -qx "$spelled" <<<"$have" || missing+=("$l")
  done
  [ "${#missing[@]}" -eq 0 ] && return 0
  if [ "$(id -u)" -ne 0 ] || ! command -v locale-gen >/dev/null 2>&1; then
    echo "The tests need these locales: ${missing[*]}. Generate them with:" >&2
    echo "  sudo apt-get install -y locales" >&2
    printf '  echo "%s UTF-8" | sudo tee -a /etc/locale.gen\n' "${missing[@]}" >&2
    echo "  sudo locale-gen" >&2
    exit 1
  fi
  echo "Generating locales: ${missing[*]}"
  touch /etc/locale.gen
  for l in "${missing[@]}"; do
    # Uncomment the line Debian ships, or add it.
    if grep -Eq "^# *${l//./\\.} UTF-8" /etc/locale.gen; then
      sed -i -E "s/^# *(${l//./\\.} UTF-8)/\1/" /etc/locale.gen
    elif ! grep -Eq "^${l//./\\.} UTF-8" /etc/locale.gen; then
      echo "$l UTF-8" >>/etc/locale.gen
    fi
  done
  locale-gen >/dev/null
}
