#!/usr/bin/env bash
# Builds the benchmarks in release mode and runs them: bench/run.sh [name ...]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DKELPO_TESTS=OFF -DKELPO_BENCH=ON >/dev/null
cmake --build build/bench -j"$(nproc)" --target kelpo_data kelpo-cli $(cd bench && ls bench_*.cpp | sed 's/\.cpp$//')
names=("$@")
[ ${#names[@]} -gt 0 ] || names=($(cd bench && ls bench_*.cpp | sed 's/\.cpp$//'))
for b in "${names[@]}"; do
  echo "== $b"
  build/bench/bench/"$b"
done
