#!/usr/bin/env bash
# Peak resident memory (/usr/bin/time -v's "Maximum resident set size") of the three
# budgets: the game in a 1080x2160 window through SDL's offscreen driver playing the dense
# test song by itself, the game headless for 12,000 frames, and the level runner over the
# dense song. Also samples the window run's smaps_rollup every 100 ms (RSS, anonymous
# memory, the heap) into the scratch folder, to show when the peak is reached, and prints
# the window run's frame line (its frame rate, late frames and render scale).
#   scripts/measure-memory.sh [BUILD_DIR] [SECONDS]   (defaults: build, 60)
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
seconds="${2:-60}"
bin="$build/bin"
for tool in quorrand quorrand-sim quorrand-make-dense-song; do
  [ -x "$bin/$tool" ] || { echo "measure-memory: $bin/$tool missing: build first" >&2; exit 1; }
done
[ -x /usr/bin/time ] || { echo "measure-memory: /usr/bin/time missing" >&2; exit 1; }

scratch="$(mktemp -d -t quorrand-memory.XXXXXX)"
echo "measure-memory: scratch folder $scratch"
"$bin/quorrand-make-dense-song" --from "$root/content" --out "$scratch/dense" >/dev/null

peak() { grep "Maximum resident set size" "$1" | awk '{printf "%.1f MB", $NF / 1024}'; }

# The window: the sampler runs beside the game and stops with it.
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy /usr/bin/time -v -o "$scratch/window.time" \
  "$bin/quorrand" --window 1080x2160 --content "$scratch/dense" --data-dir "$scratch/window" \
  --autoplay --quit-after "$seconds" >/dev/null 2>&1 &
timer=$!
game=""
while [ -z "$game" ] && kill -0 "$timer" 2>/dev/null; do
  game="$(pgrep -P "$timer" -x quorrand || true)"
  sleep 0.01
done
start=$(date +%s.%N)
while [ -n "$game" ] && kill -0 "$game" 2>/dev/null; do
  now=$(date +%s.%N)
  heap=$(awk '/\[heap\]/ { h = 1; next } h && /^Rss:/ { print $2; exit }' "/proc/$game/smaps" 2>/dev/null || true)
  awk -v t="$now" -v t0="$start" -v heap="${heap:-0}" \
    '/^Rss:/ { rss = $2 } /^Anonymous:/ { anon = $2 } END { if (rss) printf "%6.1f s  rss %6d kB  anonymous %6d kB  heap %6d kB\n", t - t0, rss, anon, heap }' \
    "/proc/$game/smaps_rollup" 2>/dev/null >>"$scratch/window.samples" || true
  sleep 0.1
done
wait "$timer" || true

SDL_AUDIODRIVER=dummy /usr/bin/time -v -o "$scratch/headless.time" \
  "$bin/quorrand" --headless --frames 12000 --content "$scratch/dense" --data-dir "$scratch/headless" \
  >/dev/null 2>&1
/usr/bin/time -v -o "$scratch/sim.time" \
  "$bin/quorrand-sim" --content "$scratch/dense" --data-dir "$scratch/sim" --autoplay --seed 1 >/dev/null 2>&1

echo "window 1080x2160, ${seconds} s: $(peak "$scratch/window.time")   (budget 150 MB)"
if [ -s "$scratch/window.samples" ]; then
  echo "  highest sample: $(sort -k4 -n "$scratch/window.samples" | tail -1)"
  echo "  samples: $scratch/window.samples"
fi
frames="$(grep -h "frames in" "$scratch/window/quorrand.log" 2>/dev/null | tail -1 | sed 's/.*quorrand: //' || true)"
[ -n "$frames" ] && echo "  frames: $frames"
echo "headless, 12000 frames:  $(peak "$scratch/headless.time")   (budget 25 MB)"
echo "quorrand-sim, dense song: $(peak "$scratch/sim.time")"
