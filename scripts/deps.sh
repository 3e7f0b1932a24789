# Sourced by run.sh and test.sh: makes sure the Debian packages the build, the programs and the
# tests need are installed. As root it installs what is missing; otherwise it names the command.

TAVLO_PACKAGES=(
  build-essential cmake ninja-build pkg-config clang-format
  qt6-base-dev qt6-serialport-dev qt6-svg-dev libgl-dev
  qt6-translations-l10n
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-wqy-zenhei fonts-dejavu-core unifont unicode-data bzip2
  fonts-arphic-uming fonts-arphic-ukai fonts-liberation2
  xvfb xauth desktop-file-utils
  g++-mingw-w64-x86-64-posix
)

tavlo_missing_packages() {
  local missing=()
  for p in "${TAVLO_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  echo "${missing[@]}"
}

tavlo_install_deps() {
  if ! command -v dpkg-query >/dev/null 2>&1; then
    echo "Not a Debian system: install Qt 6 (Widgets, SerialPort), CMake, GoogleTest, Google Benchmark," >&2
    echo "WenQuanYi Zen Hei, GNU Unifont and the Unicode data files by hand." >&2
    return 0
  fi
  local missing
  missing=$(tavlo_missing_packages)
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
