#!/usr/bin/env bash
# Installs what is missing, builds the two programs with their files (not the tests and benchmarks)
# and starts TormandPRO.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
TP_TARGETS="TormandPRO TormandPRO-Recorder" bash scripts/build.sh
exec build/bin/TormandPRO "$@"
