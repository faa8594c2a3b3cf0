#!/usr/bin/env bash
# Installs what is missing, builds Kelpo and starts it on the sample Book.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DKELPO_TESTS=OFF >/dev/null
cmake --build build/release -j"$(nproc)"
exec build/release/bin/kelpo
