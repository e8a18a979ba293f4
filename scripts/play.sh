#!/usr/bin/env bash
# Installs what is missing, builds the game (build/bin/) and starts it in a window.
# Without a display it says so and runs headless instead. Extra arguments go to the
# game (try --help).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build --parallel
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${SDL_VIDEODRIVER:-}" ]; then
  echo "play: no display found; starting the game headless (build/bin/quorrand --headless)"
  exec build/bin/quorrand --headless "$@"
fi
exec build/bin/quorrand "$@"
