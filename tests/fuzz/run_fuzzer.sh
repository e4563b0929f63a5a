#!/usr/bin/env bash
# run_fuzzer.sh - runs one libFuzzer target for a bounded time and prints
# one line of figures: executions, coverage (cov: edges, ft: features),
# corpus size and crashes. Exits non-zero when the target crashed, a
# sanitizer reported or a property broke; the input is then kept and the
# command that replays it is printed.
#
# Usage: run_fuzzer.sh BINARY MAX_LEN WORK_DIR SEED_DIR...
#   KELORA_FUZZ_SECONDS  how long to fuzz (default 20)
set -uo pipefail

binary=$1 max_len=$2 work=$3
shift 3
seconds=${KELORA_FUZZ_SECONDS:-20}
name=$(basename "$binary")
mkdir -p "$work/corpus" "$work/artifacts"
log=$work/last-run.log

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:strict_string_checks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
"$binary" -max_total_time="$seconds" -max_len="$max_len" -timeout=10 \
  -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$work/artifacts/" \
  "$work/corpus" "$@" >"$log" 2>&1
rc=$?

execs=$(sed -nE 's/^stat::number_of_executed_units: *([0-9]+).*/\1/p' "$log" | tail -n 1)
status=$(grep -E '^#[0-9]+' "$log" | tail -n 1)
[ -n "$execs" ] || execs=$(sed -nE 's/^#([0-9]+).*/\1/p' <<<"$status")
cov=$(sed -nE 's/.* cov: ([0-9]+).*/\1/p' <<<"$status")
ft=$(sed -nE 's/.* ft: ([0-9]+).*/\1/p' <<<"$status")
corpus=$(sed -nE 's/.* corp: ([0-9]+)\/.*/\1/p' <<<"$status")
artifacts=$(sed -nE 's/.*Test unit written to (.*)$/\1/p' "$log")
crashes=$(grep -c . <<<"$artifacts")

echo "fuzz $name: ${execs:-0} executions in $seconds s, cov ${cov:-?}," \
  "ft ${ft:-?}, corpus ${corpus:-?}, crashes $crashes" | tee "$work/summary.txt"
if [ "$rc" -ne 0 ]; then
  echo "--- the end of $log:"
  tail -n 60 "$log"
  for a in $artifacts; do echo "replay: $binary $a"; done
  [ "$crashes" -gt 0 ] || echo "fuzz $name: exit code $rc without a crash input"
fi
exit "$rc"
