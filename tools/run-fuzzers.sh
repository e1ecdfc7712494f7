#!/usr/bin/env bash
# Runs every libFuzzer harness in BIN_DIR for SECONDS each, starting from its
# committed seeds (CORPUS_DIR/<name>/, copied so that the repository is not
# touched). Fails on a crash, a leak, a timeout or an out-of-memory.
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
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for h in "${harnesses[@]}"; do
  [ -x "$h" ] || continue
  name=$(basename "$h")
  name=${name#fuzz_}
  mkdir -p "$work/$name"
  if [ -d "$corpus_dir/$name" ]; then cp -r "$corpus_dir/$name/." "$work/$name/"; fi
  echo "== fuzz $name (${seconds}s)"
  if ! "$h" "$work/$name" -max_total_time="$seconds" -timeout=2 -rss_limit_mb=2048 \
        -artifact_prefix="$work/" -print_final_stats=0 >"$work/$name.log" 2>&1; then
    echo "FAILED: $name"
    tail -n 60 "$work/$name.log"
    for a in "$work"/crash-* "$work"/leak-* "$work"/timeout-* "$work"/oom-*; do
      [ -f "$a" ] && { echo "artifact $a:"; od -c "$a" | head -20; }
    done
    status=1
  fi
done
exit $status
