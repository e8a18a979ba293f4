#!/usr/bin/env bash
# Installs what is missing, builds the game (build/bin/) and starts it.
# Extra arguments go to the game (try --help).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build --parallel
echo "play: the game has no window yet; starting it headless (build/bin/quorrand --headless)"
exec build/bin/quorrand --headless "$@"
