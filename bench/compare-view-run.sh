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
# shellcheck source=bench/lib.sh
. "$(dirname "$0")/lib.sh"
need_driver "${1:-build/bin}"
points=${2:-1000000}
need_tool cct proj-bin
[ -x /usr/bin/time ] || { echo "/usr/bin/time not found (Debian time)" >&2; exit 1; }
make_work
make_points "$points" "$work/points.txt"
cct_points "$work/points.txt" "$work/cct-in.txt"

sides=(1942/83 CT_XY ZW_6DEGREE 27 NONE BGS2005 CT_UTM ZW_6DEGREE 35 NONE)

view_log() {
  rm -f "$work/LogFile.txt"
  "$driver" --view-row "$work/points.txt" "$work/view-log.txt" "${sides[@]}" --program-log "$work/LogFile.txt" --status
}
view_nolog() { "$driver" --view-row "$work/points.txt" "$work/view.txt" "${sides[@]}" --status; }
view_nostatus() { "$driver" --view-row "$work/points.txt" "$work/view-quiet.txt" "${sides[@]}"; }
run_driver() { "$driver" --text-file "$work/points.txt" "$work/driver-out.txt" "${sides[@]}"; }
run_cct() { cct -d 3 "${pipeline[@]}" "$work/cct-in.txt" >"$work/cct-out.txt"; }

load_before=$(loadavg)
declare -A wall cpu
runs=(view_log view_nolog view_nostatus run_driver run_cct)
for run in "${runs[@]}"; do wall[$run]=$(best "$run"); done
for run in "${runs[@]}"; do cpu[$run]=$(best_cpu "$run"); done
load_after=$(loadavg)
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
worst=$(worst_cct "$work/driver-out.txt" "$work/cct-out.txt")

echo "points: $points                 wall s  (x point-driver)   processor s  (x point-driver)"
row() { printf "%-32s %6s  (%s)            %6s  (%s)\n" "$1" "$2" "$(ratio "$2" "${wall[run_driver]}")" "$3" "$(ratio "$3" "${cpu[run_driver]}")"; }
row "view core, program log on:" "${wall[view_log]}" "${cpu[view_log]}"
row "view core, program log off:" "${wall[view_nolog]}" "${cpu[view_nolog]}"
row "view core, no status display:" "${wall[view_nostatus]}" "${cpu[view_nostatus]}"
row "point-driver --text-file:" "${wall[run_driver]}" "${cpu[run_driver]}"
row "cct:" "${wall[run_cct]}" "${cpu[run_cct]}"
echo "program log:                     $((log_bytes / points)) bytes a point"
echo "status display's cost:           $(ratio "${wall[view_nolog]}" "${wall[view_nostatus]}") x wall, $(ratio "${cpu[view_nolog]}" "${cpu[view_nostatus]}") x processor"
echo "cct / view core with its log:    $(ratio "${wall[run_cct]}" "${wall[view_log]}") x wall, $(ratio "${cpu[run_cct]}" "${cpu[view_log]}") x processor"
echo "peak resident size, log on:      $kb_small KB for $small points, $kb_large KB for $large ($(ratio "$kb_large" "$kb_small") x)"
echo "view outputs equal the driver's: $same; largest difference to cct: $worst m"
echo "load average:                    $load_before before, $load_after after ($(nproc) processors)"
