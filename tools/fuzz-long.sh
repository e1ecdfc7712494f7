#!/usr/bin/env bash
# Long fuzzing: runs every libFuzzer harness in BIN_DIR for MINUTES from its
# committed seeds (CORPUS_DIR/<name>/), JOBS harnesses at a time, prints the
# executions of each, and fails on any finding (crash, leak, timeout,
# out-of-memory; the input is kept under OUT_DIR). When a harness found
# nothing, the inputs its run added to coverage are merged into its seeds
# (libFuzzer's -merge=1 keeps every seed and adds only what reaches new
# code; counting edges only, not how often they run, keeps the seeds few),
# so that the short runs of CI start deep.
#   tools/fuzz-long.sh BIN_DIR CORPUS_DIR [MINUTES] [JOBS]
set -u
bin_dir=${1:?bin dir}
corpus_dir=${2:?corpus dir}
minutes=${3:-10}
jobs=${4:-$(nproc)}
shopt -s nullglob
harnesses=()
for h in "$bin_dir"/fuzz_*; do [ -x "$h" ] && harnesses+=("$h"); done
if [ ${#harnesses[@]} -eq 0 ]; then
  echo "no fuzz harnesses built"
  exit 1
fi
out_dir=${OUT_DIR:-$(mktemp -d /tmp/kx-fuzz-long-XXXXXX)}
mkdir -p "$out_dir"
seconds=$((minutes * 60))
# Allocation stacks cost more than half the time of the allocation-heavy
# harnesses; a finding is run again with the full report below.
export ASAN_OPTIONS=${ASAN_OPTIONS:-malloc_context_size=2}

run_one() {
  local h=$1 name
  name=$(basename "$h")
  name=${name#fuzz_}
  rm -rf "${out_dir:?}/$name"
  mkdir -p "$out_dir/$name/corpus"
  if [ -d "$corpus_dir/$name" ]; then cp -r "$corpus_dir/$name/." "$out_dir/$name/corpus/"; fi
  "$h" "$out_dir/$name/corpus" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=2048 \
    -artifact_prefix="$out_dir/$name/" -print_final_stats=1 >"$out_dir/$name/log" 2>&1
  echo $? >"$out_dir/$name/rc"
}

echo "== $((${#harnesses[@]})) harnesses, ${minutes} min each, $jobs at a time; work in $out_dir"
running=0
for h in "${harnesses[@]}"; do
  if [ "$running" -ge "$jobs" ]; then
    wait -n
    running=$((running - 1))
  fi
  run_one "$h" &
  running=$((running + 1))
done
wait

status=0
printf '%-20s %14s %10s  %s\n' harness executions per-second result
for h in "${harnesses[@]}"; do
  name=$(basename "$h")
  name=${name#fuzz_}
  log="$out_dir/$name/log"
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -n 1)
  rc=$(cat "$out_dir/$name/rc" 2>/dev/null || echo 1)
  artifacts=("$out_dir/$name"/crash-* "$out_dir/$name"/leak-* "$out_dir/$name"/timeout-* "$out_dir/$name"/oom-*)
  if [ "$rc" != 0 ] || [ ${#artifacts[@]} -gt 0 ]; then
    printf '%-20s %14s %10s  %s\n' "$name" "${runs:-?}" "${rate:-?}" "FAILED"
    status=1
    continue
  fi
  before=$(find "$corpus_dir/$name" -type f 2>/dev/null | wc -l)
  mkdir -p "$corpus_dir/$name"
  "$h" -merge=1 -use_counters=0 "$corpus_dir/$name" "$out_dir/$name/corpus" >"$out_dir/$name/merge.log" 2>&1 || status=1
  after=$(find "$corpus_dir/$name" -type f | wc -l)
  printf '%-20s %14s %10s  %s\n' "$name" "${runs:-?}" "${rate:-?}" "ok, $((after - before)) seeds added"
done

for h in "${harnesses[@]}"; do
  name=$(basename "$h")
  name=${name#fuzz_}
  for a in "$out_dir/$name"/crash-* "$out_dir/$name"/leak-* "$out_dir/$name"/timeout-* "$out_dir/$name"/oom-*; do
    echo "== $name: finding $a"
    od -c "$a" | head -n 20
    ASAN_OPTIONS= "$h" "$a" 2>&1 | tail -n 40
  done
  if [ "$(cat "$out_dir/$name/rc" 2>/dev/null || echo 1)" != 0 ]; then tail -n 30 "$out_dir/$name/log"; fi
done
[ "$status" = 0 ] && echo "fuzz-long: no finding" || echo "fuzz-long: FAILED (inputs under $out_dir)"
exit $status
