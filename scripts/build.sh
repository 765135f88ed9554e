#!/usr/bin/env bash
# Configures and builds Brimwell into build/ (Ninja): every target, or only the targets named.
#
#     scripts/build.sh               (the application, the tests and the benchmarks)
#     scripts/build.sh BrimwellApp   (the application alone, with what it links)
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" > /dev/null
targets=()
for target in "$@"; do
    targets+=(--target "$target")
done
cmake --build build --parallel "${targets[@]}"
