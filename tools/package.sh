#!/usr/bin/env bash
# Installs what is missing, builds Sprachwabe in release mode and packs it as a Debian
# package: build/sprachwabe_<version>_<arch>.deb. Shares build/ with run.sh and test.sh
# and builds only what the package holds.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh --package
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build --target sprachwabe package_files
cd build
cpack -G DEB
ls -1 "$PWD"/sprachwabe_*.deb
