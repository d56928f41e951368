#!/usr/bin/env bash
# Builds the trainer and starts it on the bundled default data, in a real
# window. With no display (a headless machine) it starts under Xvfb instead,
# so the program can still be tried and screenshotted.
set -euo pipefail
cd "$(dirname "$0")/.."
# Only what building and running needs: no test, fuzz or packaging tools, and
# only the programs are built (the trainer, the tray reminder, veltara-tool).
bash scripts/install-deps.sh run
BUILD_DIR=${BUILD_DIR:-build}
cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVELTARA_BUILD_TESTS=OFF -DVELTARA_BUILD_BENCH=OFF >/dev/null
cmake --build "$BUILD_DIR" -j "$(nproc)" --target Veltara Veltara_tray veltara-tool program_data
if [ ! -x "$BUILD_DIR/program/Veltara" ]; then
  echo "run.sh: the build did not produce $BUILD_DIR/program/Veltara" >&2
  exit 1
fi
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  export XDG_RUNTIME_DIR
  XDG_RUNTIME_DIR=$(mktemp -d)
  chmod 700 "$XDG_RUNTIME_DIR"
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "run.sh: no display; starting the trainer under Xvfb" >&2
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$BUILD_DIR/program/Veltara" "$@"
fi
exec "$BUILD_DIR/program/Veltara" "$@"
