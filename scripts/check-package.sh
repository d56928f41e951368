#!/usr/bin/env bash
# Checks a built package the way a distribution would, then installs it,
# starts the installed trainer as an ordinary user under Xvfb until its study
# window is painted, removes the package again and checks that the learner's
# data stayed.
#   scripts/check-package.sh path/to/veltara_<version>_amd64.deb
# Without root (and without password-less sudo) the package is unpacked into a
# temporary root with dpkg -x instead of being installed.
set -euo pipefail
cd "$(dirname "$0")/.."
DEB=$(readlink -f "$1")
WORK=$(mktemp -d)
XVFB_PID=""
cleanup() {
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT
say() { echo "check-package: $*"; }

# 1. What a distribution checks: the desktop entry, the AppStream metadata, lintian.
dpkg-deb -x "$DEB" "$WORK/root"
desktop-file-validate "$WORK/root/usr/share/applications/veltara.desktop"
appstreamcli validate --no-net "$WORK"/root/usr/share/metainfo/*.metainfo.xml >/dev/null
# Accepted warnings are listed in the README ("Install"); an error fails.
lintian --fail-on error --allow-root --no-tag-display-limit "$DEB" | tee "$WORK/lintian.txt"
say "validators passed ($(grep -c '^W:' "$WORK/lintian.txt" || true) lintian warnings, 0 errors)"

# 2. Install, start, remove.
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  if sudo -n true 2>/dev/null; then SUDO="sudo -n"; else SUDO="none"; fi
fi
if [ "$SUDO" = "none" ]; then
  say "no root: running the unpacked package from $WORK/root instead of installing it"
  PREFIX="$WORK/root/usr"
  # The launcher names the installed place; the unpacked trainer is started directly.
  LAUNCH="$PREFIX/lib/veltara/Veltara"
else
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get install -y -qq "$DEB" >/dev/null
  PREFIX=/usr
  LAUNCH=/usr/bin/veltara
  [ -x /usr/bin/veltara ] || { say "the package did not install /usr/bin/veltara"; exit 1; }
fi

# The learner is an ordinary user: as root the program folder would be
# writable and the data would go there instead of the home folder.
LEARNER_HOME="$WORK/home"
RUNTIME="$WORK/runtime"
mkdir -p "$LEARNER_HOME" "$RUNTIME"
chmod 700 "$RUNTIME"
RUN_AS=()
if [ "$(id -u)" -eq 0 ]; then
  chown -R nobody:nogroup "$LEARNER_HOME" "$RUNTIME"
  chmod 755 "$WORK"
  RUN_AS=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
fi
DISPLAY_NUMBER=$(( 90 + RANDOM % 100 ))
Xvfb ":$DISPLAY_NUMBER" -screen 0 1024x768x24 -ac -nolisten tcp >/dev/null 2>&1 &
XVFB_PID=$!
for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X$DISPLAY_NUMBER" ] && break; sleep 0.1; done

LOG="$WORK/run.log"
set +e
"${RUN_AS[@]}" env -i PATH=/usr/bin:/bin HOME="$LEARNER_HOME" XDG_RUNTIME_DIR="$RUNTIME" \
  DISPLAY=":$DISPLAY_NUMBER" QT_QPA_PLATFORM=xcb VELTARA_STARTUP_PROBE=1 LANG=C.UTF-8 \
  timeout 120 "$LAUNCH" >"$LOG" 2>&1 &
APP_PID=$!
shown=0
for _ in $(seq 1200); do
  if grep -q '^startup-probe shown' "$LOG"; then shown=1; break; fi
  kill -0 "$APP_PID" 2>/dev/null || break
  sleep 0.1
done
pkill -TERM -f "$PREFIX/lib/veltara/Veltara" 2>/dev/null
wait "$APP_PID" 2>/dev/null
set -e
if [ "$shown" != 1 ]; then
  say "the installed trainer did not reach its study window:"
  cat "$LOG"
  exit 1
fi
DATA="$LEARNER_HOME/.local/share/Veltara/user"
[ -d "$DATA/record" ] || { say "no data folder at $DATA"; ls -laR "$LEARNER_HOME" | head -40; exit 1; }
say "the installed trainer showed its study window; data folder $DATA"

if [ "$SUDO" != "none" ]; then
  $SUDO apt-get remove -y -qq veltara >/dev/null
  [ ! -e /usr/bin/veltara ] && [ ! -e /usr/lib/veltara/Veltara ] || { say "removing left the program behind"; exit 1; }
  [ -d "$DATA/record" ] || { say "removing the package took the learner's data"; exit 1; }
  say "removed again; the learner's data is still there"
fi
