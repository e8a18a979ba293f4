#!/usr/bin/env bash
# Fuzzes one target or all of them for a given time and prints what each found.
#
#   scripts/fuzz.sh TARGET|all SECONDS [JOBS]
#
# TARGET is a name of fuzz/corpus/ (save, chart, cover, ...). Each target runs as one
# process for SECONDS, JOBS of them at once (all of them by default), seeded from
# fuzz/corpus/TARGET. New corpus entries are kept in WORK/corpus/TARGET and carried over
# to the next run; crashing inputs land in WORK/findings/TARGET, the logs in WORK/logs.
# WORK is build-fuzz/fuzz-work unless FUZZ_WORK says otherwise; the build folder is
# build-fuzz unless FUZZ_BUILD says otherwise (made with clang when missing).
# Exits 1 when any target found something, 2 on a usage error.
set -euo pipefail
cd "$(dirname "$0")/.."

usage() {
  echo "usage: scripts/fuzz.sh TARGET|all SECONDS [JOBS]" >&2
  echo "targets: $(ls fuzz/corpus | tr '\n' ' ')" >&2
  exit 2
}
[ $# -ge 2 ] && [ $# -le 3 ] || usage
what=$1
seconds=$2
[[ "$seconds" =~ ^[1-9][0-9]*$ ]] || usage

if [ "$what" = all ]; then
  targets=($(ls fuzz/corpus))
else
  [ -d "fuzz/corpus/$what" ] || usage
  targets=("$what")
fi
jobs=${3:-${#targets[@]}}
[[ "$jobs" =~ ^[1-9][0-9]*$ ]] || usage

build=${FUZZ_BUILD:-build-fuzz}
work=${FUZZ_WORK:-$build/fuzz-work}
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
    -DQUORRAND_FUZZ=ON -DQUORRAND_BUILD_TESTS=OFF >/dev/null
fi
cmake --build "$build" --target quorrand_fuzz --parallel "$(nproc 2>/dev/null || echo 2)"

mkdir -p "$work/logs"
started=$work/logs/.started
touch "$started"
for t in "${targets[@]}"; do
  mkdir -p "$work/corpus/$t" "$work/findings/$t"
done

# A leak, an out-of-memory, a sanitizer report or an input slower than 10 s is a finding.
# The game's log lines (standard output) are dropped; libFuzzer's own go to the log.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
run_one() {
  local t=$1
  "$build/bin/fuzz_$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -close_fd_mask=1 -print_final_stats=1 -artifact_prefix="$work/findings/$t/" \
    "$work/corpus/$t" "fuzz/corpus/$t" >"$work/logs/$t.log" 2>&1 || true
}
export -f run_one
export build work seconds
printf '%s\n' "${targets[@]}" | xargs -P "$jobs" -I{} bash -c 'run_one {}'

# Findings count this run's only; older ones stay in their folder until removed.
status=0
printf '%-24s %12s %8s %8s %8s  %s\n' target execs seeds kept crashes result
for t in "${targets[@]}"; do
  log=$work/logs/$t.log
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  [ -n "$execs" ] || execs=$(sed -n 's/^#\([0-9][0-9]*\).*/\1/p' "$log" | tail -1)
  seeds=$(find "fuzz/corpus/$t" -type f | wc -l)
  kept=$(find "$work/corpus/$t" -type f | wc -l)
  crashes=$(find "$work/findings/$t" -type f -newer "$started" | wc -l)
  result=ok
  if [ "$crashes" -gt 0 ] || ! grep -q '^Done [0-9]* runs' "$log"; then
    result="see $log"
    status=1
  fi
  printf '%-24s %12s %8s %8s %8s  %s\n' "$t" "${execs:-?}" "$seeds" "$kept" "$crashes" "$result"
done
exit $status
