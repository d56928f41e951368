#!/usr/bin/env bash
# Builds the Debian package veltara_<version>_amd64.deb.
#   scripts/package.sh [BUILD_DIR]
# With a build folder that is already configured and built (scripts/test.sh
# passes its own) only the package is made; otherwise the programs are built
# in build-pkg first (no tests, no benchmarks). The package lands in the build
# folder; its path is printed on the last line.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${1:-build-pkg}
if [ ! -f "$BUILD_DIR/CMakeCache.txt" ]; then
  bash scripts/install-deps.sh package
  cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVELTARA_BUILD_TESTS=OFF -DVELTARA_BUILD_BENCH=OFF >/dev/null
  cmake --build "$BUILD_DIR" -j "$(nproc)"
fi
rm -f "$BUILD_DIR"/veltara_*.deb
(cd "$BUILD_DIR" && cpack -G DEB >/dev/null)
ls "$BUILD_DIR"/veltara_*_*.deb
