#!/usr/bin/env bash
# Installs what is missing, builds Sprachwabe with its tests and runs the whole suite.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh --tests
# SPRACHWABE_WERROR=ON in the environment (as CI sets it) makes every warning an error.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DSPRACHWABE_TESTS=ON \
  -DSPRACHWABE_WERROR="${SPRACHWABE_WERROR:-OFF}" >/dev/null
cmake --build build
# The printing tests print for real, on a private scheduler whose queue writes PDFs
# under build/print-queue; the machine's own printers stay as they are.
tools="$PWD/tools"
queue="$PWD/build/print-queue"
# The class-folder tests talk to a real WebDAV server on 127.0.0.1 with its data
# under build/dav-server; it stops when the run ends, like the print queue.
dav="$PWD/build/dav-server"
trap '"$tools/stop-print-queue.sh" "$queue"; "$tools/stop-dav-server.sh" "$dav"' EXIT
"$tools/start-print-queue.sh" "$queue" >/dev/null
export CUPS_SERVER="$queue/cups.sock"
"$tools/start-dav-server.sh" "$dav" >/dev/null
export SPRACHWABE_DAV_SERVER="$dav"
cd build
ctest --output-on-failure -j2 "$@"
