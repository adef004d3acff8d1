#!/usr/bin/env bash
# ./kavri.sh run [kavri options]   build and run the game headless
# ./kavri.sh test                  build and run every test
# ./kavri.sh sanitize              build with ASan+UBSan and run every test
# ./kavri.sh bench                 build and run the benchmarks
set -euo pipefail
cd "$(dirname "$0")"
tools/setup
jobs=$(nproc 2>/dev/null || echo 4)

build() { # dir, extra cmake args...
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
}

cmd=${1:-run}; shift || true
case "$cmd" in
  run)
    build build
    args=("$@")
    if [ ${#args[@]} -eq 0 ]; then
      args=(--seconds 10)
      [ -f content/demo/input.json ] && args+=(--input content/demo/input.json)
    fi
    exec build/kavri "${args[@]}" ;;
  test)
    build build
    ctest --test-dir build --output-on-failure -j "$jobs" ;;
  sanitize)
    build build-san -DKAVRI_SANITIZE=ON -DKAVRI_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug
    ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
      ctest --test-dir build-san --output-on-failure -j "$jobs" ;;
  bench)
    build build -DCMAKE_BUILD_TYPE=Release
    for b in build/bench_*; do [ -x "$b" ] && "$b"; done ;;
  *) echo "usage: $0 run|test|sanitize|bench" >&2; exit 2 ;;
esac
