# shellcheck shell=bash
# What the comparison scripts share (sourced): the checks and the work folder
# they start with, wall-clock and processor timing, the million-point 1942/83
# file with its PROJ pipeline, and the comparison of results.

# need_driver BIN_DIR: sets driver to the build's point-driver, or stops.
need_driver() {
  driver="$1/point-driver"
  [ -x "$driver" ] || { echo "no $driver: build first" >&2; exit 1; }
}
# need_tool COMMAND PACKAGE: stops when the command is not installed.
need_tool() { command -v "$1" >/dev/null || { echo "$1 not found (Debian $2)" >&2; exit 1; }; }
# make_work: sets work to a fresh folder, removed when the script ends.
make_work() {
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
}

now() { date +%s.%N; }
best() {  # best of three wall-clock times of the command
  local b="" t0 t1 t
  for _ in 1 2 3; do
    t0=$(now)
    "$@" >/dev/null
    t1=$(now)
    t=$(awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.3f", b - a }')
    if [ -z "$b" ] || awk -v a="$t" -v b="$b" 'BEGIN { exit !(a < b) }'; then b=$t; fi
  done
  echo "$b"
}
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
loadavg() { cut -d' ' -f1-3 /proc/loadavg; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

# make_points COUNT FILE [NORTHING STEP EASTING STEP]: "name x y h" points on
# a grid from the given corner, by default of the 1942/83 system (6-degree
# zone, meridian 27), northing 4,650,000 to 4,822,000 m, easting 5,380,000 to
# 5,589,000 m: eastern Bulgaria.
make_points() {
  awk -v n="$1" -v x0="${3:-4650000}" -v dx="${4:-173.37}" -v y0="${5:-5380000}" -v dy="${6:-211.19}" 'BEGIN {
    for (i = 0; i < n; i++) {
      x = x0 + (i % 997) * dx; y = y0 + (int(i / 997) % 991) * dy; h = 100 + (i % 1013) * 0.5
      printf "P%d %.3f %.3f %.3f\n", i, x, y, h
    }
  }' >"$2"
}
# cct_points FILE OUT: the points of FILE as cct reads them (easting,
# northing, height).
cct_points() { awk '{ print $3, $2, $4 }' "$1" >"$2"; }

# worst_of_points: the largest distance, in metres, between the two points
# of each line of "x1 y1 x2 y2".
worst_of_points() { awk '{ d = ($1 - $3) ^ 2 + ($2 - $4) ^ 2; if (d > m) m = d } END { printf "%.4f", sqrt(m) }'; }
# worst_cct DRIVER_OUT CCT_OUT: the largest difference between the driver's
# and cct's results over every 1000th point.
worst_cct() {
  paste <(awk 'NR % 1000 == 1 { print $2, $3 }' "$1") <(awk 'NR % 1000 == 1 { print $2, $1 }' "$2") | worst_of_points
}

# The route 1942/83 GK 27 to BGS2005 UTM 35 as a PROJ pipeline: inverse
# transverse Mercator on Krassowsky, geocentric, the Molodensky-Badekas record
# of the route, geocentric back, UTM 35 on GRS80.
# shellcheck disable=SC2034
pipeline=(+proj=pipeline
  +step +inv +proj=tmerc +lat_0=0 +lon_0=27 +k=1 +x_0=5500000 +y_0=0 +a=6378245 +f=0.003352329869259135
  +step +proj=cart +a=6378245 +f=0.003352329869259135
  +step +proj=molobadekas +convention=coordinate_frame +x=5.2493 +y=-132.343 +z=-103.9394 +rx=-1.370062
  +ry=-2.006591 +rz=3.409304 +s=-3.9901 +px=4223032.26 +py=2032777.529 +pz=4309209.044
  +step +inv +proj=cart +a=6378137 +f=0.003352810681182319
  +step +proj=utm +zone=35 +a=6378137 +f=0.003352810681182319)
