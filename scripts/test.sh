#!/usr/bin/env bash
# Builds Orvanta and runs every test. Works on a fresh Debian machine.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
jobs=$(nproc)
cmake --preset default >/dev/null
cmake --build --preset default --parallel "$jobs"
export QT_QPA_PLATFORM=offscreen
ctest --preset default --parallel "$jobs"
