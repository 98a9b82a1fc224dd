#!/usr/bin/env bash
# One entry point for newcomers and CI:
#   bash run.sh demo    set up, build and play the demo
#   bash run.sh test    set up, build and run every test
#   bash run.sh asan    the tests again under AddressSanitizer and UndefinedBehaviorSanitizer
#   bash run.sh bench   build and run the benchmarks
#   bash run.sh fuzz [SECONDS]  every libFuzzer target in parallel for SECONDS (default 60) each; prints
#                       executions and findings per target (work corpora and findings in build-fuzz/fuzz-runs)
set -euo pipefail
cd "$(dirname "$0")"

PACKAGES="build-essential cmake ninja-build pkg-config nlohmann-json3-dev libsqlite3-dev libbullet-dev
  librecast-dev libenet-dev libcurl4-openssl-dev libstb-dev libcli11-dev libcpp-httplib-dev libgtest-dev libgmock-dev libbenchmark-dev
  python3 fonts-noto-cjk fonts-dejavu-core"
JOBS=$(( $(nproc) > 8 ? 8 : $(nproc) ))

setup() {
  local missing=()
  for p in $PACKAGES; do dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p"); done
  if ((${#missing[@]})); then
    echo "installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
  fi
}

# Every libFuzzer target at once, each for $1 seconds. New inputs go to a work corpus per target, seeded
# from tests/fuzz/corpus/<name>; a crashing, hanging or memory-hungry input is kept as a finding.
fuzz_all() {
  local secs=$1 out=build-fuzz/fuzz-runs names=() pids=()
  rm -rf "$out"
  for exe in build-fuzz/tests/fuzz/fuzz_*; do
    [ -x "$exe" ] && [ -f "$exe" ] || continue
    local name=${exe##*/fuzz_} work="$out/${exe##*/fuzz_}"
    mkdir -p "$work/corpus" "$work/findings"
    local dict=()
    [ -f "tests/fuzz/corpus/$name.dict" ] && dict=(-dict="tests/fuzz/corpus/$name.dict")
    "$exe" -max_total_time="$secs" -timeout=25 -rss_limit_mb=3000 -max_len=65536 -print_final_stats=1 \
      -fork=1 -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 -artifact_prefix="$work/findings/" \
      "${dict[@]}" "$work/corpus" "tests/fuzz/corpus/$name" >"$work/log" 2>&1 &
    names+=("$name")
    pids+=($!)
  done
  local failed=0
  for p in "${pids[@]}"; do wait "$p" || failed=1; done
  printf '%-12s %12s %8s  %s\n' target executions findings "first finding"
  for name in "${names[@]}"; do
    local work="$out/$name" execs found first
    execs=$(grep -oE '^#[0-9]+' "$work/log" | tail -1 | tr -d '#')
    found=$(find "$work/findings" -type f | wc -l)
    first=$(find "$work/findings" -type f | sort | head -1)
    printf '%-12s %12s %8s  %s\n' "$name" "${execs:-0}" "$found" "$first"
    [ "$found" -eq 0 ] || failed=1
  done
  return $failed
}

# The test trees link the game as shared libraries: forty test programs share one copy of it instead of
# carrying one each (a sanitizer tree drops from 13 GB to 2.3 GB). Benchmarks and fuzzers link statically.
build() {  # build DIR [cmake options...]
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
  cmake --build "$dir" -j "$JOBS"
}

case "${1:-}" in
  demo) setup; build build -DDINO_BENCH=OFF -DDINO_SHARED=ON; ./build/app/dino demo "${@:2}" ;;
  test) setup; build build -DDINO_BENCH=OFF -DDINO_SHARED=ON; ctest --test-dir build -j "$JOBS" --output-on-failure ;;
  asan) setup; build build-asan -DDINO_SANITIZE=ON -DDINO_SHARED=ON -DDINO_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug
        ctest --test-dir build-asan -j "$JOBS" --output-on-failure ;;
  bench) setup; build build-bench -DCMAKE_BUILD_TYPE=Release; ./build-bench/bench/dino_bench "${@:2}" ;;
  fuzz) PACKAGES="$PACKAGES clang libclang-rt-14-dev"; setup
        CC=clang CXX=clang++ build build-fuzz -DDINO_FUZZ=ON -DDINO_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo
        fuzz_all "${2:-60}" ;;
  *) echo "usage: bash run.sh demo|test|asan|bench|fuzz [SECONDS]"; exit 2 ;;
esac
