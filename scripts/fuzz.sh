#!/usr/bin/env bash
# Builds the libFuzzer targets of tests/fuzz with clang (address and undefined
# behaviour sanitizers) and runs each for the given seconds (default 60).
#   scripts/fuzz.sh [seconds] [target...]
# The corpora grow in build-fuzz/corpus/<target>; a finding is written to
# build-fuzz/findings/<target>/ and makes the script fail.
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS_PER_TARGET=${1:-60}
shift || true
BUILD_DIR=${FUZZ_BUILD_DIR:-build-fuzz}
JOBS=${JOBS:-$(nproc)}
ALL=(fuzz_learning_file fuzz_records fuzz_settings fuzz_catalogue fuzz_wave fuzz_pronunciation fuzz_answer fuzz_text_codec fuzz_etymology)
TARGETS=("$@")
[ ${#TARGETS[@]} -eq 0 ] && TARGETS=("${ALL[@]}")

if ! command -v clang++ >/dev/null 2>&1; then
  echo "fuzz: clang++ not found" >&2
  exit 2
fi
CC=clang CXX=clang++ cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELTARA_FUZZ=ON \
  -DVELTARA_BUILD_APP=OFF -DVELTARA_BUILD_TESTS=OFF -DVELTARA_BUILD_BENCH=OFF >/dev/null
cmake --build "$BUILD_DIR" -j "$JOBS" --target "${TARGETS[@]}" >/dev/null

# Seeds: the shipped files and the test fixtures (cut to their first 4 KB,
# which keeps every run fast), plus the hand-made ones in tests/fuzz/seeds.
seed() {  # seed TARGET FILE...
  local dir="$BUILD_DIR/corpus/$1"
  shift
  mkdir -p "$dir"
  for f in "$@"; do
    [ -f "$f" ] && head -c 4096 "$f" > "$dir/seed-$(basename "$f")"
  done
  return 0
}
seed fuzz_learning_file data/resource/*_enc.dat tests/core/data/store/plain/*.txt tests/fuzz/seeds/learning_file/*
seed fuzz_records tests/core/data/store/record/* tests/fuzz/seeds/records/*
seed fuzz_settings tests/fuzz/seeds/settings/*
seed fuzz_catalogue data/site/Programs/FileInfo_SITE.dat tests/fuzz/seeds/catalogue/*
seed fuzz_wave tests/core/data/speech/*.wav data/resource/BUTTON.dat data/resource/TYPE8.dat
seed fuzz_etymology data/resource/Etymology_enc.dat tests/core/data/etymology/*.txt
seed fuzz_pronunciation tests/fuzz/seeds/pronunciation/*
seed fuzz_answer tests/fuzz/seeds/answer/*
seed fuzz_text_codec data/resource/TJ_enc.dat tests/core/data/store/record/* tests/core/data/store/plain/*.txt

status=0
for t in "${TARGETS[@]}"; do
  findings="$BUILD_DIR/findings/$t"
  mkdir -p "$findings"
  log="$BUILD_DIR/fuzz-$t.log"
  if "$BUILD_DIR/fuzz/$t" -max_total_time="$SECONDS_PER_TARGET" -max_len=8192 -timeout=10 -rss_limit_mb=2048 \
       -artifact_prefix="$findings/" -print_final_stats=1 "$BUILD_DIR/corpus/$t" >"$log" 2>&1; then
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo '?')
    echo "fuzz: $t: $runs executions in ${SECONDS_PER_TARGET}s, no findings"
  else
    echo "fuzz: $t: FINDING (see $log and $findings)" >&2
    tail -n 30 "$log" >&2
    status=1
  fi
done
exit $status
