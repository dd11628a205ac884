#!/usr/bin/env bash
# Builds and runs the benchmarks; the start-up benchmark needs a display, so it runs
# under Xvfb. Usage: bench/run.sh [benchmark filter]
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh --tests
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DSPRACHWABE_BENCH=ON >/dev/null
cmake --build build
build/bin/bench_store "$@"
build/bin/bench_filewindows "$@"
build/bin/bench_vocabulary "$@"
build/bin/bench_quiz "$@"
build/bin/bench_exchange "$@"
build/bin/bench_streaming "$@"
build/bin/bench_conjugation "$@"
build/bin/bench_conjugator "$@"
build/bin/bench_lernkartei "$@"
build/bin/bench_memory "$@"
# The class folder's benchmarks talk to the test WebDAV server on 127.0.0.1.
trap 'tools/stop-dav-server.sh build/dav-server' EXIT
tools/start-dav-server.sh build/dav-server >/dev/null
SPRACHWABE_DAV_SERVER="$PWD/build/dav-server" build/bin/bench_klasse "$@"
xvfb-run -a -s "-screen 0 1280x1024x24" build/bin/bench_startup "$@"
xvfb-run -a -s "-screen 0 1280x1024x24" build/bin/bench_credits "$@"
