#!/usr/bin/env bash
# Builds everything (warnings are errors) and runs the whole test suite.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
BUILD_DIR=${BUILD_DIR:-build}
JOBS=$(nproc)
cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELTARA_WERROR=ON \
  -DVELTARA_BUILD_APP=ON -DVELTARA_BUILD_TESTS=ON -DVELTARA_BUILD_BENCH=ON >/dev/null
cmake --build "$BUILD_DIR" -j "$JOBS"
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
chmod 700 "$XDG_RUNTIME_DIR"
export QT_QPA_PLATFORM=offscreen
(cd "$BUILD_DIR" && ctest --output-on-failure -j "$JOBS" --timeout 600)
# A short smoke run of the fuzz targets (a few seconds each) when clang is
# there; scripts/fuzz.sh [seconds] runs them for longer.
if command -v clang++ >/dev/null 2>&1; then
  JOBS=$JOBS bash scripts/fuzz.sh "${VELTARA_FUZZ_SECONDS:-3}"
else
  echo "test: clang++ not installed; fuzz smoke run skipped"
fi
# The Debian package of this build, checked as a distribution would, installed,
# started as a learner, removed again (scripts/check-package.sh).
bash scripts/package.sh "$BUILD_DIR" >/dev/null
bash scripts/check-package.sh "$BUILD_DIR"/veltara_*_*.deb
