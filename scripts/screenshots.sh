#!/usr/bin/env bash
# Takes screenshots of the game in a window without a screen: the loading screen, a run
# a few seconds in (the game playing itself) and the settlement, into a folder (default
# screenshots/). Uses SDL's offscreen driver, or Xvfb when asked (--xvfb). Builds first
# when the game is missing.
#   scripts/screenshots.sh [--xvfb] [OUT_DIR] [extra game options...]
set -euo pipefail
cd "$(dirname "$0")/.."

use_xvfb=0
if [ "${1:-}" = "--xvfb" ]; then use_xvfb=1; shift; fi
out=${1:-screenshots}
shift || true
size=${SCREENSHOT_SIZE:-540x1080}
game=build/bin/quorrand
if [ ! -x "$game" ]; then
  bash scripts/setup.sh
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build build --parallel
fi
mkdir -p "$out"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

run() {
  # Every shot starts from a fresh data folder, so each one sees the same game.
  rm -rf "$data/run"
  if [ "$use_xvfb" = 1 ]; then
    xvfb-run -a -s "-screen 0 1280x2400x24" "$game" --window "$size" --data-dir "$data/run" "$@"
  else
    SDL_VIDEODRIVER=offscreen "$game" --window "$size" --data-dir "$data/run" "$@"
  fi
}

export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
# The start-up loading screen is up during the first frames.
run --screenshot "$out/loading.png" --screenshot-at 0 --quit-after 0.1 "$@"
# A run a few seconds after the start button, the game steering itself.
run --autoplay --screenshot "$out/run.png" --screenshot-at "${RUN_AT:-12}" --quit-after "${RUN_AT:-12}" "$@"
# The settlement: a new player's first song played through by autoplay, which leaves the
# figures up for a few seconds before the next song (about 117 s in for song 1).
run --autoplay --screenshot "$out/settlement.png" --screenshot-at "${SETTLEMENT_AT:-120}" \
  --quit-after "${SETTLEMENT_AT:-120}" "$@"
echo "screenshots: $out/loading.png $out/run.png $out/settlement.png"
