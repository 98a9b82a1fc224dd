#!/usr/bin/env bash
# One entry point for newcomers and CI:
#   bash run.sh demo    set up, build and play the demo
#   bash run.sh test    set up, build and run every test
#   bash run.sh asan    the tests again under AddressSanitizer and UndefinedBehaviorSanitizer
#   bash run.sh bench   build and run the benchmarks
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

build() {  # build DIR [cmake options...]
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
  cmake --build "$dir" -j "$JOBS"
}

case "${1:-}" in
  demo) setup; build build -DDINO_BENCH=OFF; ./build/app/dino demo "${@:2}" ;;
  test) setup; build build -DDINO_BENCH=OFF; ctest --test-dir build -j "$JOBS" --output-on-failure ;;
  asan) setup; build build-asan -DDINO_SANITIZE=ON -DDINO_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug
        ctest --test-dir build-asan -j "$JOBS" --output-on-failure ;;
  bench) setup; build build-bench -DCMAKE_BUILD_TYPE=Release; ./build-bench/bench/dino_bench "${@:2}" ;;
  *) echo "usage: bash run.sh demo|test|asan|bench"; exit 2 ;;
esac
