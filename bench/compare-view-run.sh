#!/usr/bin/env bash
# Times the user's path beside the command-line one, in one run: a million
# "name x y h" points of the 1942/83 system (6-degree zone, meridian 27) to
# BGS2005 UTM 35 through
#   - the view core's file run as the window calls it (point-driver
#     --view-row: the row's log, the companion files, the status display),
#     with the program log on (the window's default) and off;
#   - the point text transformer alone (point-driver --text-file);
#   - PROJ's cct on the equivalent pipeline (as bench/compare-cct.sh).
# It also times the view core's run with and without a status display (what
# the progress steps cost), and the peak resident size of the run with the
# program log on for a tenth of the points and for twice as many (the memory
# must not grow with the file). Each command runs three times and its fastest
# wall-clock time counts; the outputs are compared to show that the paths
# compute the same thing.
#
#   bash bench/compare-view-run.sh [BIN_DIR] [POINTS]     (default build/bin 1000000)
set -euo pipefail
bin_dir=${1:-build/bin}
points=${2:-1000000}
driver="$bin_dir/point-driver"
[ -x "$driver" ] || { echo "no $driver: build first" >&2; exit 1; }
command -v cct >/dev/null || { echo "cct not found (Debian proj-bin)" >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "/usr/bin/time not found (Debian time)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# shellcheck source=bench/timing.sh
. "$(dirname "$0")/timing.sh"
make_points "$points" "$work/points.txt"
mv "$work/points.txt.cct" "$work/cct-in.txt"


sides=(1942/83 CT_XY ZW_6DEGREE 27 NONE BGS2005 CT_UTM ZW_6DEGREE 35 NONE)

# The least processor time (user + system) of three runs: steadier than the
# wall clock on a busy machine.
best_cpu() {
  local b="" t TIMEFORMAT='%U %S'
  for _ in 1 2 3; do
    t=$({ time "$@" >/dev/null 2>&1; } 2>&1 | awk '{ printf "%.3f", $1 + $2 }')
    if [ -z "$b" ] || awk -v a="$t" -v b="$b" 'BEGIN { exit !(a < b) }'; then b=$t; fi
  done
  echo "$b"
}
view_log() {
  rm -f "$work/LogFile.txt"
  "$driver" --view-row "$work/points.txt" "$work/view-log.txt" "${sides[@]}" --program-log "$work/LogFile.txt" --status
}
view_nolog() { "$driver" --view-row "$work/points.txt" "$work/view.txt" "${sides[@]}" --status; }
view_nostatus() { "$driver" --view-row "$work/points.txt" "$work/view-quiet.txt" "${sides[@]}"; }
run_driver() { "$driver" --text-file "$work/points.txt" "$work/driver-out.txt" "${sides[@]}"; }
run_cct() { cct -d 3 "${pipeline[@]}" "$work/cct-in.txt" >"$work/cct-out.txt"; }

load_before=$(cut -d' ' -f1-3 /proc/loadavg)
t_log=$(best view_log)
t_nolog=$(best view_nolog)
t_quiet=$(best view_nostatus)
t_driver=$(best run_driver)
t_cct=$(best run_cct)
c_log=$(best_cpu view_log)
c_nolog=$(best_cpu view_nolog)
c_quiet=$(best_cpu view_nostatus)
c_driver=$(best_cpu run_driver)
c_cct=$(best_cpu run_cct)
load_after=$(cut -d' ' -f1-3 /proc/loadavg)
log_bytes=$(stat -c %s "$work/LogFile.txt")

# Peak resident size of the run with the program log on, for a tenth of the
# points and for twice as many.
peak() {  # COUNT: the peak resident size in KB
  make_points "$1" "$work/peak.txt"
  rm -f "$work/peak-log.txt"
  /usr/bin/time -f "%M" -o "$work/peak.kb" "$driver" --view-row "$work/peak.txt" "$work/peak-out.txt" "${sides[@]}" \
    --program-log "$work/peak-log.txt" --status >/dev/null
  rm -f "$work/peak.txt" "$work/peak-out.txt" "$work/peak-log.txt"
  cat "$work/peak.kb"
}
small=$((points / 10))
large=$((points * 2))
kb_small=$(peak "$small")
kb_large=$(peak "$large")

# The same points: the view's output is the driver's; cct within a millimetre
# over every 1000th point.
same=$(cmp -s "$work/view-log.txt" "$work/driver-out.txt" && cmp -s "$work/view.txt" "$work/driver-out.txt" &&
  echo yes || echo NO)
worst=$(paste <(awk 'NR % 1000 == 1 { print $2, $3 }' "$work/driver-out.txt") \
              <(awk 'NR % 1000 == 1 { print $2, $1 }' "$work/cct-out.txt") |
        awk '{ d = ($1 - $3) ^ 2 + ($2 - $4) ^ 2; if (d > m) m = d } END { printf "%.4f", sqrt(m) }')

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
echo "points: $points                 wall s  (x point-driver)   processor s  (x point-driver)"
row() { printf "%-32s %6s  (%s)            %6s  (%s)\n" "$1" "$2" "$(ratio "$2" "$t_driver")" "$3" "$(ratio "$3" "$c_driver")"; }
row "view core, program log on:" "$t_log" "$c_log"
row "view core, program log off:" "$t_nolog" "$c_nolog"
row "view core, no status display:" "$t_quiet" "$c_quiet"
row "point-driver --text-file:" "$t_driver" "$c_driver"
row "cct:" "$t_cct" "$c_cct"
echo "program log:                     $((log_bytes / points)) bytes a point"
echo "status display's cost:           $(ratio "$t_nolog" "$t_quiet") x wall, $(ratio "$c_nolog" "$c_quiet") x processor"
echo "cct / view core with its log:    $(ratio "$t_cct" "$t_log") x wall, $(ratio "$c_cct" "$c_log") x processor"
echo "peak resident size, log on:      $kb_small KB for $small points, $kb_large KB for $large ($(ratio "$kb_large" "$kb_small") x)"
echo "view outputs equal the driver's: $same; largest difference to cct: $worst m"
echo "load average:                    $load_before before, $load_after after ($(nproc) processors)"
