#!/usr/bin/env bash
# Builds Orvanta and starts it from its ready program folder. On a machine
# without a display it starts it under xvfb-run and says so.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default --parallel "$(nproc)" --target orvanta
program=build/program/orvanta
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  echo "run: no display here; starting Orvanta under xvfb-run (a virtual screen)"
  exec xvfb-run -a -s "-screen 0 1366x768x24" "$program" "$@"
fi
exec "$program" "$@"
