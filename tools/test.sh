#!/usr/bin/env bash
# Installs what is missing, builds Sprachwabe with its tests and runs the whole suite.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh --tests
# The printing tests print for real on a local PDF queue.
tools/start-print-queue.sh >/dev/null
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DSPRACHWABE_TESTS=ON >/dev/null
cmake --build build
cd build
ctest --output-on-failure -j2 "$@"
