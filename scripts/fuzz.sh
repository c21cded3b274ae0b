#!/usr/bin/env bash
# Builds the program and its libFuzzer targets with clang in a build folder of their own
# (build-fuzz) and runs every target for a short while on a copy of its seed corpus, so that the
# targets keep building and a crash they find fails the run.
#   FUZZ_SECONDS   seconds per target (default 20)
#   FUZZ_BUILD_DIR build folder (default build-fuzz)
#   FUZZ_CC, FUZZ_CXX  the compilers (default clang-14, clang++-14)
# A failing input is kept in $FUZZ_BUILD_DIR/fuzz-out/<target>/.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${FUZZ_BUILD_DIR:-build-fuzz}
SEKUNDEN=${FUZZ_SECONDS:-20}
JOBS=${JOBS:-$(nproc)}

starter=()
if command -v ccache >/dev/null 2>&1; then
  starter=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER="${FUZZ_CC:-clang-14}" -DCMAKE_CXX_COMPILER="${FUZZ_CXX:-clang++-14}" \
  -DTP_BUILD_FUZZ=ON -DTP_BUILD_TESTS=OFF -DTP_BUILD_BENCH=OFF "${starter[@]}" >/dev/null
cmake --build "$BUILD_DIR" -j "$JOBS"

liste="$BUILD_DIR/fuzz/targets.txt"
if [ ! -s "$liste" ]; then
  echo "fuzz: no targets in $liste" >&2
  exit 1
fi
export QT_QPA_PLATFORM=offscreen
fehler=0
while read -r ziel korpus; do
  [ -n "$ziel" ] || continue
  aus="$BUILD_DIR/fuzz-out/$ziel"
  rm -rf "$aus"
  mkdir -p "$aus/korpus"
  # New inputs go into the copy; the seed corpus in the tree stays as it is.
  if [ -n "$korpus" ]; then cp -r "$korpus"/. "$aus/korpus/"; fi
  echo "fuzz: $ziel for ${SEKUNDEN}s"
  if ! "$BUILD_DIR/fuzz/$ziel" -max_total_time="$SEKUNDEN" -timeout=30 \
      -rss_limit_mb=2560 -print_final_stats=1 -artifact_prefix="$aus/" "$aus/korpus" \
      >"$aus/log.txt" 2>&1; then
    echo "fuzz: $ziel FAILED (input and log in $aus)" >&2
    tail -n 40 "$aus/log.txt" >&2
    fehler=1
  else
    grep -E '^stat::number_of_executed_units|^stat::new_units_added' "$aus/log.txt" | sed "s/^/fuzz: $ziel /" || true
  fi
done <"$liste"
exit "$fehler"
