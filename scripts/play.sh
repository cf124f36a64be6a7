#!/usr/bin/env bash
# Builds Redoubt and starts it on the demo content: the desktop window when there is a
# display; without one the automatic player plays the first demo level headless and the
# runner prints its report (result, stars, lives, gold, towers).
# Extra arguments go to the game, or to redoubt-run when headless (see README.md).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec build/app/redoubt "$@"
fi
# Until the laboratory screen exists every tower is opened to level 5 here, or the automatic
# player's upgrades would all be refused.
lab=()
for tower in gun rocket cannon ice; do lab+=(--user "tower_upgrade_level${tower}=5"); done
exec build/tools/run/redoubt-run --data build/content --auto "${lab[@]}" "$@" 0
