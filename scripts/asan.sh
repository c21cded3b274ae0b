#!/usr/bin/env bash
# Builds the characters' stress test with AddressSanitizer in a build folder of its own (only the
# targets it needs) and runs it against the test sound server: random speech, stops, pauses and
# language changes with real sound must neither touch freed memory nor leak. Leaks inside system
# libraries are suppressed (scripts/lsan.supp). Called by scripts/test.sh; TP_ASAN=0 skips it.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${TP_ASAN:-1}" = 0 ]; then
  echo "asan: skipped (TP_ASAN=0)"
  exit 0
fi
BUILD_DIR=${ASAN_BUILD_DIR:-build-asan}
launcher=()
if command -v ccache >/dev/null 2>&1; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
flags="-fsanitize=address -fno-omit-frame-pointer"
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTP_BUILD_BENCH=OFF "${launcher[@]}" \
  -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_C_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address" >/dev/null
cmake --build "$BUILD_DIR" -j "${JOBS:-4}" --target test_agent_stress

# The sound server and display of the test environment, unless the caller has them up already.
if [ -z "${TP_PULSE:-}" ]; then
  source scripts/test-env.sh
fi
export QT_QPA_PLATFORM=offscreen TP_TEST=1
export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:detect_stack_use_after_return=0"
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
"$BUILD_DIR/tests/test_agent_stress" --gtest_brief=1
