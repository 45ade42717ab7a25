#!/usr/bin/env bash
# Quorvilla developer commands:
#   ./dev.sh run    install what is missing, build, start the program
#   ./dev.sh test   install what is missing, build, run every test
#   ./dev.sh bench  install what is missing, build, run the benchmarks
#   ./dev.sh build [cmake --build arguments]   install what is missing, build (QV_JOBS jobs)
#   ./dev.sh asan   build the tests and the fuzz targets with AddressSanitizer and UBSan (clang,
#                   build-asan/), run the tests and each fuzz target once over its seeds
#   ./dev.sh fuzz [target] [seconds]   build the libFuzzer targets (clang, build-asan/) and
#                   run one (or each) for that many seconds (60), from seeds the writers make
#   ./dev.sh monkey [minutes] [seed]   random input (hot keys, clicks, keys, texts, closes,
#                   drags) for the program on a private desktop (Xvfb + openbox) for that many
#                   minutes (5), from the seed (a new one, printed), until it dies; the log and
#                   a death's backtrace go to build/monkey/<time>-seed<seed>/ (docs/monkey.md).
#                   QV_MONKEY_ASAN=1 runs the program of the ASan/UBSan build (build-asan/).
# QV_JOBS sets the number of build jobs (all cores by default).
set -euo pipefail
cd "$(dirname "$0")"
ROOT=$PWD
BUILD=${QV_BUILD_DIR:-$ROOT/build}

PACKAGES=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-image-formats-plugins qt6-svg-dev libqt6sql6-sqlite libgl-dev
  libxcb1-dev libxcb-keysyms1-dev libxcb-xtest0-dev libxcb-xfixes0-dev libxcb-xinput-dev libxcb-res0-dev libx11-dev
  # the desktop's session manager (XSMP), spoken to by the program and played by its tests;
  # Xfce's, which the tests run as a desktop does (iceauth, in x11-xserver-utils, files its
  # cookies)
  libsm-dev libice-dev xfce4-session x11-xserver-utils
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth xclip fonts-noto-core fonts-noto-cjk fonts-wqy-zenhei fonts-dejavu-core libfontconfig-dev poppler-utils
  libopencc-dev opencc libjpeg-dev libtiff-dev libgif-dev libcups2-dev libsecret-1-dev sqlite3 ca-certificates
  cups-daemon cups-client cups-filters libpoppler-qt6-dev libqpdf-dev
  # The office with its windows: the user opens the workbooks the variable-data window links
  zlib1g-dev libreoffice-dev libreoffice-calc libreoffice-writer libreoffice-impress
  zbar-tools libqrencode-dev libzint-dev libxlsxwriter-dev gimp libpcre2-dev libicu-dev
  # polygon unions and offsets of the drawing host's geometry
  libpolyclipping-dev
  # benchmarks only: the established flood fill measured beside the cut-out editor's
  libopencv-dev
  qt6-translations-l10n gnome-keyring dbus-daemon
  # the window manager under which the end-to-end tests read the windows' stacking, and the
  # others the windows' places are tested under
  openbox fluxbox xfwm4
  # the random-input run's backtraces
  gdb
  unixodbc odbc-postgresql tdsodbc libqt6sql6-odbc postgresql
)

installed() {
  dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"
}

install_packages() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    installed "$p" && continue
    missing+=("$p")
  done
  # The office without windows, which earlier checkouts installed, conflicts with the one
  # with windows (libreoffice-draw-nogui, pulled in by impress, is not replaced by itself):
  # apt takes it out in the same step. A desktop's own office is left as it is.
  if [[ " ${missing[*]} " == *" libreoffice-"* ]]; then
    local p
    while read -r p; do
      missing+=("$p-")
    done < <(dpkg-query -W -f='${Package} ${Status}\n' 'libreoffice-*-nogui' 2>/dev/null |
      awk '/install ok installed/ {print $1}')
  fi
  if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    local SUDO=""
    [[ $(id -u) -ne 0 ]] && SUDO=sudo
    $SUDO apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
  fi
  register_odbc_drivers
}

# The order database goes through unixODBC: FreeTDS for SQL Server, psqlODBC for the tests'
# PostgreSQL. Debian's packages register their drivers; where one is missing it is added.
register_odbc_drivers() {
  command -v odbcinst >/dev/null || return 0
  local SUDO=""
  [[ $(id -u) -ne 0 ]] && SUDO=sudo
  local name lib
  for entry in "FreeTDS|libtdsodbc.so" "PostgreSQL Unicode|psqlodbcw.so"; do
    name=${entry%%|*}
    lib=$(find /usr/lib -name "${entry##*|}" 2>/dev/null | head -1)
    [[ -n $lib ]] || continue
    odbcinst -q -d -n "$name" >/dev/null 2>&1 && continue
    printf '[%s]\nDescription=%s\nDriver=%s\n' "$name" "$name" "$lib" | $SUDO odbcinst -i -d -r >/dev/null
  done
}

build() {
  local generator=() launcher=()
  local dir=${BUILD_DIR_OVERRIDE:-$BUILD}
  command -v ninja >/dev/null && generator=(-G Ninja)
  # A compiler cache, where the machine has one, lets several checkouts share their objects.
  command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  # Paths inside the checkout are hashed relative to it, so a fresh clone elsewhere
  # (CI's, a second worktree) finds the objects of the others.
  export CCACHE_BASEDIR=$ROOT CCACHE_NOHASHDIR=true
  # A clang build is configured every time, so that a change of its flags here reaches it.
  if [[ ! -f $dir/CMakeCache.txt ]] || ((${#EXTRA_CMAKE_ARGS[@]})); then
    cmake -S "$ROOT" -B "$dir" "${generator[@]}" "${launcher[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      ${QV_CMAKE_ARGS:-} "${EXTRA_CMAKE_ARGS[@]}"
  fi
  cmake --build "$dir" -j"${QV_JOBS:-$(nproc)}" "$@"
}
EXTRA_CMAKE_ARGS=()

# A clang build in its own folder with the given sanitizer flags. Line tables are all the
# sanitizers' stack traces need; full debug information would make the build several
# times larger.
clang_build() {
  local dir=$1 flags=$2
  shift 2
  BUILD_DIR_OVERRIDE=$dir
  EXTRA_CMAKE_ARGS=(-DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo
    "-DCMAKE_CXX_FLAGS=$flags -fno-omit-frame-pointer"
    "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -gline-tables-only -DNDEBUG" "$@")
}

# One clang build (build-asan/) serves the sanitizer tests and the fuzz targets: everything
# carries ASan, UBSan and libFuzzer's coverage hooks (which ASan's runtime answers in the
# test programs, where no fuzzer is linked), so the libraries are compiled once for both.
sanitizer_build() {
  # The slow unwinder below makes allocating tests many times slower (a regular-expression
  # test of test_text: 50 s with the fast one, 13 minutes with the slow one under load).
  clang_build "$ROOT/build-asan" "-fsanitize=fuzzer-no-link,address,undefined" \
    -DQV_BUILD_BENCH=OFF -DQV_BUILD_FUZZ=ON -DQV_UNIT_TEST_TIMEOUT=2700
  # LibreOffice's bridge proxies are made at run time: their vtables fail UBSan's vptr
  # check although the calls are sound.
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:suppressions=$ROOT/tools/sanitizers/ubsan.supp"
  # Qt is built without frame pointers: only the slow unwinder reaches the Qt functions a
  # leak's suppression names.
  export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:fast_unwind_on_malloc=0"
  export LSAN_OPTIONS="suppressions=$ROOT/tools/sanitizers/lsan.supp"
}

FUZZ_TARGETS=(json query find native svg svg_readers psd plotter ini like base64 urldecode zip
  modl actions calc regexp pagecount codes loosetable chart fountain bmp ocr answers calendar condition
  favorites psdwrite emf scheme)
# Options of single targets (libFuzzer's flags), by target name.
declare -A FUZZ_OPTIONS=()

# fuzz_run SECONDS [TARGET]: each target (or the one named) for that many seconds from the
# seeds the writers make; 0 runs each seed once and stops.
fuzz_run() {
  local seconds=$1 target=${2:-all} out=$ROOT/build-asan/fuzz t
  # The targets keep one application and document for the whole run (and Qt's font
  # caches live as long): what is left at exit is not a leak of a reader. A leak of one
  # input is: libFuzzer looks for it after every input that allocated more than it freed.
  export ASAN_OPTIONS="detect_leaks=1:leak_check_at_exit=0"
  # The targets' scratch files (one per process) go into a folder of the run's, not /tmp.
  export TMPDIR=$out/tmp
  rm -rf "$out/seeds" "$TMPDIR"
  mkdir -p "$TMPDIR"
  QT_QPA_PLATFORM=offscreen "$out/qv_fuzz_seeds" "$out/seeds"
  local targets=("${FUZZ_TARGETS[@]}")
  [[ $target != all ]] && targets=("$target")
  for t in "${targets[@]}"; do
    if ((seconds == 0)); then
      echo "== fuzz_$t on its seeds"
      QT_QPA_PLATFORM=offscreen "$out/fuzz_$t" -runs=0 ${FUZZ_OPTIONS[$t]:-} "$out/seeds/$t"
    else
      mkdir -p "$out/corpus/$t"
      echo "== fuzz_$t for ${seconds}s"
      QT_QPA_PLATFORM=offscreen "$out/fuzz_$t" -max_total_time="$seconds" -print_final_stats=1 \
        ${FUZZ_OPTIONS[$t]:-} "$out/corpus/$t" "$out/seeds/$t"
    fi
  done
}

# monkey_run [minutes] [seed]: the random-input run (tools/monkey, docs/monkey.md).
monkey_run() {
  build --target qv_monkey Quorvilla qv_database
  local program=$BUILD/bin/Quorvilla sanitizer=()
  if [[ ${QV_MONKEY_ASAN:-0} == 1 ]]; then
    sanitizer_build
    build --target Quorvilla qv_database
    program=$ROOT/build-asan/bin/Quorvilla
    sanitizer=(--sanitizer)
    # LeakSanitizer cannot work in a process gdb traces; leaks are the asan tests' business.
    export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1:halt_on_error=1"
  fi
  mkdir -p "$BUILD/monkey"
  local run=("$BUILD/bin/qv_monkey" --program "$program" --runs "$BUILD/monkey" "${sanitizer[@]}" "$@")
  # The run's walls: namespaces of its own (a read-only file system but the runs' folder,
  # a private /tmp, network and process table), as root or through a user namespace.
  local walls=(unshare --mount --net --pid --fork --kill-child)
  [[ $(id -u) -ne 0 ]] && walls+=(--map-root-user)
  if "${walls[@]}" true 2>/dev/null; then
    "${walls[@]}" "${run[@]}"
  else
    echo "No namespaces on this machine: the run goes without its walls." >&2
    "${run[@]}"
  fi
}

case "${1:-}" in
  run)
    install_packages
    # Only what running needs: the program, its libraries and the settings database.
    build --target Quorvilla qv_database
    exec "$BUILD/bin/Quorvilla"
    ;;
  asan)
    install_packages
    sanitizer_build
    build
    cd "$ROOT/build-asan"
    # The fuzz targets are built and run once over their seeds, so that a reader the tests
    # do not reach, or a target that no longer builds, is seen here: also after a failing
    # test, and the command fails when either did.
    set +e
    ctest --output-on-failure -j"${QV_JOBS:-$(nproc)}" ${QV_CTEST_ARGS:-}
    tests=$?
    (set -e; fuzz_run 0)
    seeds=$?
    set -e
    ((tests == 0)) || echo "asan: the tests failed (ctest status $tests)" >&2
    ((seeds == 0)) || echo "asan: the fuzz targets' seed run failed (status $seeds)" >&2
    ((tests == 0 && seeds == 0))
    ;;
  fuzz)
    install_packages
    sanitizer_build
    build --target qv_fuzz
    fuzz_run "${3:-60}" "${2:-all}"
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
  monkey)
    install_packages
    shift
    monkey_run "$@"
    ;;
  bench)
    install_packages
    build
    # The benchmarks' scratch files go into a temporary folder of the run's own, removed after
    # it, as the tests' do: the offices they start and end leave a folder there each
    # (LibreOffice's lu*.tmp, removed only by an office that ends by itself).
    TMPDIR=$(mktemp -d "${TMPDIR:-/tmp}/qv-bench-XXXXXX")
    export TMPDIR
    trap 'rm -rf "$TMPDIR"' EXIT
    for b in "$BUILD"/bench/bench_*; do
      [[ -x $b ]] && "$b"
    done
    ;;
  *)
    echo "usage: $0 run|test|bench|build|asan|fuzz|monkey" >&2
    exit 2
    ;;
esac
