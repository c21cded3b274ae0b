#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test (ctest) with a private sound server and display.
# Extra arguments go to ctest, e.g. scripts/test.sh -L agent; without them the AddressSanitizer and
# fuzz steps run too.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
source scripts/test-env.sh
# The whole run (no arguments) starts with the characters' stress test under AddressSanitizer.
if [ $# -eq 0 ]; then
  bash scripts/asan.sh
fi
unset DISPLAY WAYLAND_DISPLAY
export QT_QPA_PLATFORM=offscreen
(cd "${BUILD_DIR:-build}" && ctest --output-on-failure --timeout 600 -j "${TEST_JOBS:-$(nproc)}" "$@")
# The whole run also builds the fuzz targets with clang and runs each a short while (TP_FUZZ=0: not).
if [ $# -eq 0 ] && [ "${TP_FUZZ:-1}" != 0 ]; then
  bash scripts/fuzz.sh
fi
