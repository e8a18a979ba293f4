#!/usr/bin/env bash
# Takes screenshots of the game with no screen at all, into a folder (default
# screenshots/):
#  - the game itself in its window (SDL's offscreen driver, or Xvfb with --xvfb), playing
#    itself: the loading screen, a run (the road, the car, notes, the HUD; also in a
#    1280x720 window), speed doors
#    with their numbers, car-change doors, gold after a car change, the settlement of the
#    first song, and runs of the dense test song (every prop kind close together);
#  - every page, reached by clicking as a player would, drawn by the same renderers
#    (pages/): the guide card and guide, the ready screen and its car store, a run, pause,
#    countdown, fail, settlement, the notice over a screen, and the home pages (song list, search, car store,
#    settings, rating prompt, calibration screen, debug page, My music with a library song and the bar of an
#    import running);
#  - short bursts of frames (bursts/<event>-01.png to -20.png, one every 1/20 s for one
#    second, and bursts/<event>.txt with the moment of each on the song's clock) around
#    moments of the first song's chart: a note collected (note), a gold coin (gold), the
#    car steered into an obstacle (hit: one heart, so the hit is the fatal one and the fail
#    screen follows), and the final jump onto the finishing stage (finish);
#  - every car of the table (pages/cars/<id>.png): its store picture, then in its default
#    colour and in a second one the store page's car beside the road's car;
#  - the home page, the ready screen, a run, pause, fail and the settlement in five window
#    shapes (shapes/WxH/: 540x1080, 1280x720, 1920x1080, 800x800, 1080x2400), drawn as the
#    window draws them, through the test that checks every control of each lies inside
#    the window.
# Builds first when the game is missing. The window shots run in real time (about four
# minutes in all, most of it waiting for the settlement).
#   scripts/screenshots.sh [--xvfb] [OUT_DIR] [extra game options...]
set -euo pipefail
cd "$(dirname "$0")/.."

use_xvfb=0
if [ "${1:-}" = "--xvfb" ]; then use_xvfb=1; shift; fi
out=${1:-screenshots}
shift || true
size=${SCREENSHOT_SIZE:-540x1080}
game=build/bin/quorrand
if [ ! -x "$game" ] || [ ! -x build/bin/engine_gl_tests ] || [ ! -x build/bin/quorrand-make-dense-song ]; then
  bash scripts/setup.sh
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build build --parallel
fi
mkdir -p "$out/pages" "$out/shapes" "$out/bursts"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
with_display() {
  if [ "$use_xvfb" = 1 ]; then
    xvfb-run -a -s "-screen 0 1280x2400x24" "$@"
  else
    SDL_VIDEODRIVER=offscreen "$@"
  fi
}

# shot NAME SECONDS [game options]: a picture SECONDS of game time after start, from a
# fresh data folder (a new player), so every shot sees the same game.
shot() {
  local name=$1 at=$2
  shift 2
  rm -rf "$data/$name"
  if with_display "$game" --window "$size" --seed 3 --data-dir "$data/$name" \
    --screenshot "$out/$name.png" --screenshot-at "$at" --quit-after "$at" "$@" >"$data/$name.log" 2>&1; then
    echo "$out/$name.png"
  else
    echo "$name: the game failed; its last lines:" >&2
    tail -5 "$data/$name.log" >&2
    return 1
  fi
}

# burst NAME SONG_S [game options]: 20 pictures, one every 1/20 s, from the moment the
# run's clock (the chart's times) reaches SONG_S, from a fresh data folder; the moment of
# each picture goes to NAME.txt.
burst() {
  local name=$1 at=$2
  shift 2
  rm -rf "$data/burst-$name"
  # The start-up and the screens before the run take a few seconds, so the run's clock
  # reaches SONG_S well within 20 s of game time after it; the quit waits for a begun burst.
  local quit
  quit=$(awk -v a="$at" 'BEGIN { print a + 20 }')
  if with_display "$game" --window "$size" --seed 3 --data-dir "$data/burst-$name" \
    --screenshot "$out/bursts/$name.png" --screenshot-burst-song "$at:20:0.05" --quit-after "$quit" "$@" \
    >"$data/burst-$name.log" 2>&1; then
    grep -o "$name-[0-9]*\.png at .*" "$data/burst-$name/quorrand.log" >"$out/bursts/$name.txt"
    echo "$out/bursts/$name-01.png ... $name-20.png"
  else
    echo "burst $name: the game failed; its last lines:" >&2
    tail -5 "$data/burst-$name.log" >&2
    return 1
  fi
}

build/bin/quorrand-make-dense-song --from build/share/quorrand/content --out "$data/dense" >/dev/null

# The start-up loading screen is up during the first frames.
shot loading 0 "$@" &
# The first song a few seconds after the start button, the game steering itself; then
# its speed doors (-10 and +20) and its car-change doors coming up.
shot run 12 --autoplay "$@" &
shot run_speed_doors 15.3 --autoplay "$@" &
shot run_car_doors 41 --autoplay "$@" &
# Past those doors: the car they gave, the second scenery, a gold coin ahead.
shot run_gold 43 --autoplay "$@" &
# The same run in a landscape window: the game in its column, soft sides.
shot run_1280x720 12 --autoplay "$@" --window 1280x720 &
# The dense song: notes, obstacles in red, gold, cups, keys and diving platforms close
# together, then its second scenery.
shot dense_run 33 --autoplay --content "$data/dense" "$@" &
shot dense_run_later 134 --autoplay --content "$data/dense" "$@" &
# The settlement: the first song played through, whose figures stay up for a few seconds
# before the next song (about 117 s in).
shot settlement "${SETTLEMENT_AT:-120}" --autoplay "$@" &
failed=0
for job in $(jobs -p); do wait "$job" || failed=1; done
[ "$failed" = 0 ] || exit 1

# Then, with fewer games drawing at once so the frames keep pace with the 1/20 s steps,
# bursts around moments of the first song's chart (seconds on its clock): the note of
# 7.826 s in lane 1, the gold coin of 39.13 s in lane 5, the obstacle of 8.478 s in lane
# 3 met by a car steered there (a script in place of the autopilot), and the end of the
# final jump after the last row (100.4 s): the car comes down onto the stage at about
# 109.8 s, the song's clock stops there and the stage's pulse plays.
burst note 7.35 --autoplay "$@" &
burst gold 38.65 --autoplay "$@" &
printf '# lane 2 for the first note there, then into the obstacle of lane 3\n0 2\n6000 3\n' >"$data/into-obstacle.txt"
burst hit 8.0 --steer "$data/into-obstacle.txt" "$@" &
burst finish "${FINISH_AT:-109}" --autoplay "$@" &
failed=0
for job in $(jobs -p); do wait "$job" || failed=1; done
[ "$failed" = 0 ] || exit 1

# Every page, through the tests that click their way to each one.
QUORRAND_PAGE_SHOTS_DIR="$out/pages" with_display build/bin/engine_gl_tests --gtest_filter='PageShots.*' \
  >"$data/pages.log" 2>&1 || { tail -20 "$data/pages.log"; exit 1; }
ls "$out/pages"/*.png "$out/pages/cars"/*.png
# Every screen in each window shape, through the test that checks they fit.
QUORRAND_SHAPE_SHOTS_DIR="$out/shapes" with_display build/bin/engine_gl_tests --gtest_filter='WindowShapes.*' \
  >"$data/shapes.log" 2>&1 || { tail -20 "$data/shapes.log"; exit 1; }
ls "$out/shapes"/*/*.png
