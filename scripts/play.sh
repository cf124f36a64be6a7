#!/usr/bin/env bash
# Builds Redoubt and starts it on the demo content: the desktop window when there is a
# display, a headless run of 600 frames (ten seconds of the game) when there is none.
# Extra arguments go to the game (see README.md, "Running the game").
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec build/app/redoubt "$@"
fi
exec build/app/redoubt --headless --frames 600 "$@"
