#!/usr/bin/env bash
# Installs what is missing, builds the release build (build/) and the sanitizer build
# (build-asan/, AddressSanitizer + UndefinedBehaviorSanitizer) and runs every test in both;
# then builds the fuzz targets with clang (build-fuzz/), replays their corpora and fuzzes
# each for a minute.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

jobs=$(nproc 2>/dev/null || echo 2)
export SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

status=0
for cfg in release asan; do
  if [ "$cfg" = release ]; then
    dir=build; flags=(-DCMAKE_BUILD_TYPE=Release)
  else
    dir=build-asan; flags=(-DCMAKE_BUILD_TYPE=Debug -DQUORRAND_SANITIZE=ON)
  fi
  echo "=== $cfg build ($dir)"
  cmake -S . -B "$dir" -G Ninja "${flags[@]}" >/dev/null
  cmake --build "$dir" --parallel "$jobs"
  echo "=== $cfg tests"
  if ! ctest --test-dir "$dir" --output-on-failure --parallel "$jobs" --timeout 600; then
    status=1
  fi
done

echo "=== fuzz build (build-fuzz, clang)"
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DQUORRAND_FUZZ=ON -DQUORRAND_BUILD_TESTS=OFF >/dev/null
cmake --build build-fuzz --parallel "$jobs"
echo "=== fuzz corpora replayed"
if ! ctest --test-dir build-fuzz --output-on-failure --parallel "$jobs" --timeout 600; then
  status=1
fi
echo "=== each fuzz target for a minute"
if ! bash scripts/fuzz.sh all 60 "$jobs"; then
  status=1
fi
exit $status
