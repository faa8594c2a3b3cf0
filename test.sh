#!/usr/bin/env bash
# Installs what is missing, builds Kelpo with AddressSanitizer and
# UndefinedBehaviorSanitizer (the benchmarks too, so that they keep compiling),
# and runs the whole test suite; then builds the waypoint readers' fuzz
# targets with clang (build/fuzz) and runs each a fixed number of times.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh
cmake -S . -B build/test -DCMAKE_BUILD_TYPE=Debug -DKELPO_SANITIZE=ON -DKELPO_BENCH=ON >/dev/null
cmake --build build/test -j"$(nproc)"
(cd build/test && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)")
cmake -S tests/fuzz -B build/fuzz -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build build/fuzz -j"$(nproc)"
(cd build/fuzz && ctest --output-on-failure -j"$(nproc)")
