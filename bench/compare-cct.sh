#!/usr/bin/env bash
# Times a file of a million "name x y h" points of the 1942/83 system
# (6-degree zone, meridian 27) transformed to BGS2005 UTM 35 by the program's
# point text transformer (point-driver --text-file) and by PROJ's cct on the
# equivalent pipeline: inverse transverse Mercator on Krassowsky, geocentric,
# the Molodensky-Badekas (Helmert) record of the route, geocentric back and
# UTM 35 on GRS80. Heights are carried unchanged by both. Each program runs
# three times and its fastest wall-clock time counts; a sample of the results
# is compared to show that the two compute the same thing.
#
#   bash bench/compare-cct.sh [BIN_DIR] [POINTS]     (default build/bin 1000000)
set -euo pipefail
# shellcheck source=bench/lib.sh
. "$(dirname "$0")/lib.sh"
need_driver "${1:-build/bin}"
points=${2:-1000000}
need_tool cct proj-bin
make_work
make_points "$points" "$work/points.txt"
cct_points "$work/points.txt" "$work/cct-in.txt"

run_driver() {
  "$driver" --text-file "$work/points.txt" "$work/driver-out.txt" 1942/83 CT_XY ZW_6DEGREE 27 NONE \
    BGS2005 CT_UTM ZW_6DEGREE 35 NONE
}
run_cct() { cct -d 3 "${pipeline[@]}" "$work/cct-in.txt" >"$work/cct-out.txt"; }

load_before=$(loadavg)
ours=$(best run_driver)
theirs=$(best run_cct)
load_after=$(loadavg)

# The same points: the largest difference over every 1000th point, in metres.
worst=$(worst_cct "$work/driver-out.txt" "$work/cct-out.txt")

echo "points:            $points"
echo "point-driver:      $ours s ($(awk -v t="$ours" -v n="$points" 'BEGIN { printf "%.0f", n / t }') points/s)"
echo "cct:               $theirs s ($(awk -v t="$theirs" -v n="$points" 'BEGIN { printf "%.0f", n / t }') points/s)"
echo "cct / point-driver: $(ratio "$theirs" "$ours")"
echo "largest difference: $worst m"
echo "load average:      $load_before before, $load_after after ($(nproc) processors)"
