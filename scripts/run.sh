#!/usr/bin/env bash
# Builds the trainer and starts it on the bundled default data.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
BUILD_DIR=${BUILD_DIR:-build}
cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$BUILD_DIR" -j "$(nproc)"
if [ ! -x "$BUILD_DIR/program/Veltara" ]; then
  echo "run.sh: the trainer program is not built yet (no src/app/main.cpp); only the core and veltara-tool exist." >&2
  exit 1
fi
exec "$BUILD_DIR/program/Veltara" "$@"
