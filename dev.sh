#!/usr/bin/env bash
# Quorvilla developer commands:
#   ./dev.sh run    install what is missing, build, start the program
#   ./dev.sh test   install what is missing, build, run every test
#   ./dev.sh bench  install what is missing, build, run the benchmarks
#   ./dev.sh build [cmake --build arguments]   install what is missing, build (QV_JOBS jobs)
set -euo pipefail
cd "$(dirname "$0")"
ROOT=$PWD
BUILD=${QV_BUILD_DIR:-$ROOT/build}

PACKAGES=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-image-formats-plugins qt6-svg-dev libqt6sql6-sqlite libgl-dev
  libxcb1-dev libxcb-keysyms1-dev libxcb-xtest0-dev libx11-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth fonts-noto-cjk fonts-wqy-zenhei fonts-dejavu-core libfontconfig-dev poppler-utils
  libopencc-dev opencc libjpeg-dev libtiff-dev libgif-dev libcups2-dev libsecret-1-dev sqlite3 ca-certificates
  cups-daemon cups-client cups-filters libpoppler-qt6-dev libqpdf-dev
  zlib1g-dev libreoffice-dev libreoffice-calc-nogui libreoffice-writer-nogui libreoffice-impress-nogui
  zbar-tools libqrencode-dev libzint-dev
)

installed() {
  dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"
}

install_packages() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    installed "$p" && continue
    # A desktop's full office package serves as well; installing the -nogui one would
    # make apt remove the user's own office suite.
    [[ $p == *-nogui ]] && installed "${p%-nogui}" && continue
    missing+=("$p")
  done
  if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    local SUDO=""
    [[ $(id -u) -ne 0 ]] && SUDO=sudo
    $SUDO apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
  fi
}

build() {
  local generator=() launcher=()
  command -v ninja >/dev/null && generator=(-G Ninja)
  # A compiler cache, where the machine has one, lets several checkouts share their objects.
  command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  if [[ ! -f $BUILD/CMakeCache.txt ]]; then
    cmake -S "$ROOT" -B "$BUILD" "${generator[@]}" "${launcher[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo ${QV_CMAKE_ARGS:-}
  fi
  cmake --build "$BUILD" -j"${QV_JOBS:-$(nproc)}" "$@"
}

case "${1:-}" in
  run)
    install_packages
    build
    exec "$BUILD/bin/Quorvilla"
    ;;
  test)
    install_packages
    build
    cd "$BUILD"
    ctest --output-on-failure -j"$(nproc)" ${QV_CTEST_ARGS:-}
    ;;
  build)
    install_packages
    shift
    build "$@"
    ;;
  bench)
    install_packages
    build
    for b in "$BUILD"/bench/bench_*; do
      [[ -x $b ]] && "$b"
    done
    ;;
  *)
    echo "usage: $0 run|test|bench|build" >&2
    exit 2
    ;;
esac
