#!/usr/bin/env bash
# clang-tidy over every source of a configured build (compile_commands.json),
# findings counted per file and check and compared with tools/tidy-baseline.txt:
# a count above the baseline is a new finding and fails. With --update the
# baseline is written anew (when findings were fixed, or with a reason in the
# commit that adds one).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD:-build}
baseline=tools/tidy-baseline.txt
out=$(mktemp)
trap 'rm -f "$out" "$out.counts"' EXIT
# Only the project's sources; generated moc files and tests' third-party
# macros stay out.
mapfile -t sources < <(git ls-files 'platform/*.cpp' 'engine/*.cpp' 'prj/*.cpp' 'formats/*.cpp' 'session/*.cpp' \
                                     'controls/*.cpp' 'app/*.cpp')
run-clang-tidy -quiet -p "$build" -j "${JOBS:-$(nproc)}" "${sources[@]/#/$PWD/}" 2>/dev/null |
  sed 's/\x1b\[[0-9;]*m//g' >"$out" || true
{ { grep -oE '^/[^:]+:[0-9]+:[0-9]+: warning: .*\[[a-z.-]+\]$' "$out" || true; } |
  sed -E "s#^$PWD/##; s#^([^:]+):[0-9]+:[0-9]+: warning: .*\[([a-z.-]+)\]\$#\1 \2#" |
  sort | uniq -c | awk '{print $2, $3, $1}'; } >"$out.counts"
if [ "${1:-}" = "--update" ]; then
  cp "$out.counts" "$baseline"
  echo "tidy baseline: $(wc -l <"$baseline") file/check pairs"
  exit 0
fi
new=$(join -a 1 -e 0 -o 1.1,1.2,1.3,2.3 <(awk '{print $1"|"$2, $1, $3}' "$out.counts" | sort) \
                                         <(awk '{print $1"|"$2, $1, $3}' "$baseline" | sort) 2>/dev/null |
      awk '$3 > $4 {print}' || true)
if [ -n "$new" ]; then
  echo "New clang-tidy findings (file|check found baseline):"
  echo "$new"
  grep -E 'warning: ' "$out" | head -50
  exit 1
fi
echo "tidy check: no new findings"
