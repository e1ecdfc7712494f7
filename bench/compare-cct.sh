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
bin_dir=${1:-build/bin}
points=${2:-1000000}
driver="$bin_dir/point-driver"
[ -x "$driver" ] || { echo "no $driver: build first" >&2; exit 1; }
command -v cct >/dev/null || { echo "cct not found (Debian proj-bin)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Northing 4,650,000 to 4,822,000 m, easting 5,380,000 to 5,589,000 m: eastern Bulgaria.
awk -v n="$points" 'BEGIN {
  for (i = 0; i < n; i++) {
    x = 4650000 + (i % 997) * 173.37; y = 5380000 + (int(i / 997) % 991) * 211.19; h = 100 + (i % 1013) * 0.5
    printf "P%d %.3f %.3f %.3f\n", i, x, y, h
  }
}' >"$work/points.txt"
# cct reads easting, northing, height.
awk '{ print $3, $2, $4 }' "$work/points.txt" >"$work/cct-in.txt"

pipeline=(+proj=pipeline
  +step +inv +proj=tmerc +lat_0=0 +lon_0=27 +k=1 +x_0=5500000 +y_0=0 +a=6378245 +f=0.003352329869259135
  +step +proj=cart +a=6378245 +f=0.003352329869259135
  +step +proj=molobadekas +convention=coordinate_frame +x=5.2493 +y=-132.343 +z=-103.9394 +rx=-1.370062
  +ry=-2.006591 +rz=3.409304 +s=-3.9901 +px=4223032.26 +py=2032777.529 +pz=4309209.044
  +step +inv +proj=cart +a=6378137 +f=0.003352810681182319
  +step +proj=utm +zone=35 +a=6378137 +f=0.003352810681182319)

# shellcheck source=bench/timing.sh
. "$(dirname "$0")/timing.sh"
run_driver() {
  "$driver" --text-file "$work/points.txt" "$work/driver-out.txt" 1942/83 CT_XY ZW_6DEGREE 27 NONE \
    BGS2005 CT_UTM ZW_6DEGREE 35 NONE
}
run_cct() { cct -d 3 "${pipeline[@]}" "$work/cct-in.txt" >"$work/cct-out.txt"; }

load_before=$(cut -d' ' -f1-3 /proc/loadavg)
ours=$(best run_driver)
theirs=$(best run_cct)
load_after=$(cut -d' ' -f1-3 /proc/loadavg)

# The same points: the largest difference over every 1000th point, in metres.
worst=$(paste <(awk 'NR % 1000 == 1 { print $2, $3 }' "$work/driver-out.txt") \
              <(awk 'NR % 1000 == 1 { print $2, $1 }' "$work/cct-out.txt") |
        awk '{ d = ($1 - $3) ^ 2 + ($2 - $4) ^ 2; if (d > m) m = d } END { printf "%.4f", sqrt(m) }')

echo "points:            $points"
echo "point-driver:      $ours s ($(awk -v t="$ours" -v n="$points" 'BEGIN { printf "%.0f", n / t }') points/s)"
echo "cct:               $theirs s ($(awk -v t="$theirs" -v n="$points" 'BEGIN { printf "%.0f", n / t }') points/s)"
echo "cct / point-driver: $(awk -v a="$theirs" -v b="$ours" 'BEGIN { printf "%.2f", a / b }')"
echo "largest difference: $worst m"
echo "load average:      $load_before before, $load_after after ($(nproc) processors)"
