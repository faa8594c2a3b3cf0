#!/usr/bin/env bash
# Installs what is missing, builds Kelpo with AddressSanitizer and
# UndefinedBehaviorSanitizer (the benchmarks too, so that they keep compiling),
# and runs the whole test suite; then builds the waypoint readers' fuzz
# targets with clang (build/fuzz) and runs each a fixed number of times.
#
# Compiles go through ccache when it is installed (its cache lives in the
# user's cache folder), so a second run on the same machine rebuilds only what
# changed; the build shares precompiled Qt headers and links with lld.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  # Precompiled headers carry their build's time stamps; the cache may reuse
  # objects made with an earlier copy of the same headers.
  export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
fi
cmake -S . -B build/test -DCMAKE_BUILD_TYPE=Debug -DKELPO_SANITIZE=ON -DKELPO_BENCH=ON "${launcher[@]}" >/dev/null
cmake --build build/test -j"$(nproc)"
(cd build/test && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)")
cmake -S tests/fuzz -B build/fuzz -DCMAKE_CXX_COMPILER=clang++ "${launcher[@]}" >/dev/null
cmake --build build/fuzz -j"$(nproc)"
(cd build/fuzz && ctest --output-on-failure -j"$(nproc)")
