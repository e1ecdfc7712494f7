#!/usr/bin/env bash
# Runs every libFuzzer harness in BIN_DIR for SECONDS each, starting from its
# committed seeds (CORPUS_DIR/<name>/, copied so that the repository is not
# touched). Fails on a crash, a leak, a timeout or an out-of-memory.
# The same commit runs the same way every time: a fixed random seed, a time
# limit per input far above any sound input's (a loaded machine slows every
# input alike), and each harness's files in a folder of its own process.
set -u
bin_dir=${1:?bin dir}
corpus_dir=${2:?corpus dir}
seconds=${3:-10}
status=0
shopt -s nullglob
harnesses=("$bin_dir"/fuzz_*)
if [ ${#harnesses[@]} -eq 0 ]; then
  echo "no fuzz harnesses built"
  exit 0
fi
# Short allocation stacks: recording full ones took half the time of the
# allocation-heavy harnesses. Rerun an artifact without this for the full report.
export ASAN_OPTIONS=${ASAN_OPTIONS:-malloc_context_size=2}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for h in "${harnesses[@]}"; do
  [ -x "$h" ] || continue
  name=$(basename "$h")
  name=${name#fuzz_}
  mkdir -p "$work/$name" "$work/$name.out"
  if [ -d "$corpus_dir/$name" ]; then cp -r "$corpus_dir/$name/." "$work/$name/"; fi
  echo "== fuzz $name (${seconds}s)"
  if ! "$h" "$work/$name" -max_total_time="$seconds" -seed=1 -timeout=30 -rss_limit_mb=2048 \
        -artifact_prefix="$work/$name.out/" -print_final_stats=0 >"$work/$name.log" 2>&1; then
    echo "FAILED: $name"
    tail -n 60 "$work/$name.log"
    for a in "$work/$name.out"/*; do
      [ -f "$a" ] && { echo "artifact $a:"; od -c "$a" | head -20; base64 -w0 "$a"; echo; }
    done
    status=1
  fi
done
exit $status
