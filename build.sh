#!/usr/bin/env bash
# One entry for the whole set-up on a fresh Debian 12 machine:
#   ./build.sh run    install what is missing, build, start the tool
#   ./build.sh test   install what is missing, build, run every test
#                     (plain, ASan+UBSan and TSan builds)
#   ./build.sh bench  build and run the benchmarks (Release)
set -euo pipefail
cd "$(dirname "$0")"

# Every Debian package the build, the tests and the benchmarks need.
PACKAGES=(
  # build
  g++ cmake ninja-build pkg-config
  libicu-dev libpcre2-dev libcurl4-openssl-dev libx11-dev libxcb1-dev
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev
  # the tool's font, stand-in for the form's Chinese UI face
  fonts-noto-cjk
  # tests and benchmarks
  googletest libgtest-dev libgmock-dev libbenchmark-dev tzdata
  clang libclang-rt-14-dev nlohmann-json3-dev rapidjson-dev
  tinyproxy
  # a real desktop for the window tests
  xvfb openbox trayer xcompmgr xdotool x11-utils x11-xserver-utils wmctrl xclip xdg-utils
  imagemagick dbus-daemon dbus-bin
  # the accessibility bus and a client of it, for the screen-reader tests
  at-spi2-core libatspi2.0-dev
  # a Wayland session with XWayland, and the installed desktop entry's check
  weston xwayland qt6-wayland desktop-file-utils
)

install_packages() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -q
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
}

FUZZ_SECONDS=${FUZZ_SECONDS:-20}

jobs() { nproc 2>/dev/null || echo 2; }

configure_and_build() { # dir, extra cmake args...
  local dir=$1
  shift
  cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
  cmake --build "$dir" -j "$(jobs)"
}

PASSED=0
FAILED=0
# A stage that selects no test fails (--no-tests=error), so a stage whose
# label or tests went away cannot pass empty.
run_ctest() { # dir, extra ctest args...
  local dir=$1 log
  shift
  log=$(mktemp)
  local rc=0
  ctest --test-dir "$dir" --output-on-failure --no-tests=error -j "$(jobs)" "$@" 2>&1 | tee "$log" || rc=1
  local line total failed
  line=$(grep -E '^[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -n 1)
  rm -f "$log"
  if [ -n "$line" ]; then
    failed=$(sed -E 's/.* ([0-9]+) tests? failed.*/\1/' <<<"$line")
    total=$(sed -E 's/.*out of ([0-9]+).*/\1/' <<<"$line")
    PASSED=$((PASSED + total - failed))
    FAILED=$((FAILED + failed))
  fi
  return $rc
}

cmd_run() {
  install_packages
  configure_and_build build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMVADDR_BUILD_TESTS=OFF \
    -DMVADDR_BUILD_BENCHMARKS=OFF
  exec build/src/app/mvaddr "$@"
}

cmd_test() {
  install_packages
  echo "== plain build (the benchmarks are built too, not run)"
  configure_and_build build-test -DCMAKE_BUILD_TYPE=Debug -DMVADDR_BUILD_BENCHMARKS=ON
  run_ctest build-test
  echo "== AddressSanitizer + UndefinedBehaviorSanitizer build"
  configure_and_build build-asan -DCMAKE_BUILD_TYPE=Debug -DMVADDR_BUILD_BENCHMARKS=OFF \
    -DMVADDR_SANITIZE=address,undefined
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 run_ctest build-asan
  echo "== ThreadSanitizer build (threaded tests)"
  configure_and_build build-tsan -DCMAKE_BUILD_TYPE=Debug -DMVADDR_BUILD_BENCHMARKS=OFF \
    -DMVADDR_SANITIZE=thread
  TSAN_OPTIONS="halt_on_error=1 suppressions=$PWD/tests/support/tsan-qt.supp" \
    run_ctest build-tsan -L threads
  echo "== fuzzers (clang, libFuzzer, ${FUZZ_SECONDS}s each)"
  CXX=clang++ configure_and_build build-fuzz -DCMAKE_BUILD_TYPE=Debug -DMVADDR_BUILD_TESTS=OFF \
    -DMVADDR_BUILD_BENCHMARKS=OFF -DMVADDR_BUILD_TOOL=OFF -DMVADDR_BUILD_FUZZERS=ON \
    -DMVADDR_SANITIZE=address,undefined
  local fuzzers=0
  for f in build-fuzz/fuzz/fuzz_*; do
    [ -x "$f" ] || continue
    echo "-- $f"
    "$f" -max_total_time="$FUZZ_SECONDS" -print_final_stats=1 2>&1 | tail -n 3
    [ "${PIPESTATUS[0]}" -eq 0 ] || { echo "fuzzer $f failed" >&2; exit 1; }
    fuzzers=$((fuzzers + 1))
  done
  [ "$fuzzers" -gt 0 ] || { echo "no fuzzer was built" >&2; exit 1; }
  echo "all builds: $PASSED passed, $FAILED failed"
}

cmd_bench() {
  install_packages
  configure_and_build build-bench -DCMAKE_BUILD_TYPE=Release -DMVADDR_BUILD_TESTS=OFF
  for b in build-bench/bench/*/bench_*; do
    [ -x "$b" ] && { echo "== $b"; "$b"; }
  done
}

case "${1:-}" in
  run) shift; cmd_run "$@" ;;
  test) cmd_test ;;
  bench) cmd_bench ;;
  *) echo "usage: $0 run|test|bench" >&2; exit 2 ;;
esac
