#!/usr/bin/env bash
# Installs what is missing, builds Sprachwabe in release mode and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build --target sprachwabe
exec build/app/sprachwabe "$@"
