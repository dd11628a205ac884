#!/usr/bin/env bash
# Installs what is missing, builds Sprachwabe with its tests and runs the whole suite.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh --tests
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DSPRACHWABE_TESTS=ON >/dev/null
cmake --build build
# The printing tests print for real, on a private scheduler whose queue writes PDFs
# under build/print-queue; the machine's own printers stay as they are.
tools="$PWD/tools"
queue="$PWD/build/print-queue"
trap '"$tools/stop-print-queue.sh" "$queue"' EXIT
"$tools/start-print-queue.sh" "$queue" >/dev/null
export CUPS_SERVER="$queue/cups.sock"
cd build
ctest --output-on-failure -j2 "$@"
