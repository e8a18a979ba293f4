#!/usr/bin/env bash
# What the player hears, end to end: the game plays its first song by itself in a window
# (SDL's offscreen video) while SDL's disk audio driver records everything it outputs; then
# quorrand-measure-heard finds the song in the recording and each common note's sound
# against the beat it was charted on, and prints the offsets' figures as one JSON line.
# Runs in real time (about two minutes). Builds first when the tools are missing.
#   scripts/measure_heard.sh [SCRATCH_DIR] [SECONDS]
# SCRATCH_DIR (default: a new temporary folder) gets the data folder, the game's log and
# the recording (recording.raw, float32 stereo, about 50 MB); SECONDS (default 125) is how
# long the game runs: the first song, its lead-in and its settlement.
set -euo pipefail
cd "$(dirname "$0")/.."

scratch=${1:-$(mktemp -d)}
seconds=${2:-125}
game=build/bin/quorrand
tool=build/bin/quorrand-measure-heard
if [ ! -x "$game" ] || [ ! -x "$tool" ]; then
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build build --parallel 4 --target quorrand quorrand-measure-heard
fi
mkdir -p "$scratch/data"
recording=$scratch/recording.raw
rm -f "$recording"

# The disk driver paces itself by the buffer's length (SDL_DISKAUDIODELAY unset), so the
# game hears its device at about real time, as with a sound card.
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$recording" \
  "$game" --window 540x1080 --autoplay --data-dir "$scratch/data" --quit-after "$seconds" \
  >"$scratch/game.out" 2>&1

# The device's rate and buffer as the game opened them, from the start line of its log.
rate=$(grep -o '[0-9]\+ Hz' "$scratch/data/quorrand.log" | head -1 | cut -d' ' -f1)
buffer=$(grep -o '[0-9]\+ frames a buffer' "$scratch/data/quorrand.log" | head -1 | cut -d' ' -f1)
"$tool" --recording "$recording" --rate "${rate:-48000}" --channels 2 --buffer "${buffer:-0}" \
  --song content/audio/1.ogg --chart content/charts/1.json --clip assets/Resources/Audio/15.ogg
