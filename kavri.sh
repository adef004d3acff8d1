#!/usr/bin/env bash
# ./kavri.sh run [kavri options]   build and run the game headless
# ./kavri.sh test                  build and run every test
# ./kavri.sh sanitize              build with ASan+UBSan and run every test
# ./kavri.sh bench                 build and run the benchmarks
# KAVRI_JOBS=N                      compile jobs (default: the cores, at most one per GB of available memory)
set -euo pipefail
cd "$(dirname "$0")"
tools/setup
# Compile jobs: KAVRI_JOBS when set; else no more than the cores, nor than one per GB of available memory
# (a test file takes about 0.7 GB to compile, and the machine may be shared).
jobs_default() {
  local cores mem_kb mem_jobs
  cores=$(nproc 2>/dev/null || echo 1)
  mem_kb=$(awk '/^MemAvailable:/ {print $2}' /proc/meminfo 2>/dev/null || true)
  if [[ $mem_kb =~ ^[0-9]+$ ]]; then
    mem_jobs=$((mem_kb / 1048576))
    [ "$mem_jobs" -lt "$cores" ] && cores=$mem_jobs
  fi
  [ "$cores" -ge 1 ] || cores=1
  echo "$cores"
}
if [ -n "${KAVRI_JOBS:-}" ]; then
  [[ $KAVRI_JOBS =~ ^[1-9][0-9]*$ ]] || { echo "KAVRI_JOBS must be a whole number of 1 or more, got '$KAVRI_JOBS'" >&2; exit 2; }
  jobs=$KAVRI_JOBS
else
  jobs=$(jobs_default)
fi

build() { # dir, target ('' for all), extra cmake args...
  local dir=$1 target=$2; shift 2
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
  cmake --build "$dir" -j "$jobs" ${target:+--target "$target"}
}

cmd=${1:-run}; shift || true
case "$cmd" in
  run)
    build build kavri
    args=("$@")
    if [ ${#args[@]} -eq 0 ]; then
      args=(--seconds 10)
      [ -f content/demo/input.json ] && args+=(--input content/demo/input.json)
    fi
    exec build/kavri "${args[@]}" ;;
  test)
    build build ''
    ctest --test-dir build --output-on-failure -j "$jobs" ;;
  sanitize)
    build build-san '' -DKAVRI_SANITIZE=ON -DKAVRI_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug
    ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
      ctest --test-dir build-san --output-on-failure -j "$jobs" ;;
  bench)
    build build '' -DCMAKE_BUILD_TYPE=Release
    for b in build/bench_*; do [ -x "$b" ] && "$b"; done ;;
  *) echo "usage: $0 run|test|sanitize|bench" >&2; exit 2 ;;
esac
