# What the comparison scripts share (sourced): wall-clock timing, and the
# million-point 1942/83 file with its PROJ pipeline.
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

# make_points COUNT FILE: "name x y h" points of the 1942/83 system (6-degree
# zone, meridian 27), northing 4,650,000 to 4,822,000 m, easting 5,380,000 to
# 5,589,000 m: eastern Bulgaria. FILE.cct gets them as cct reads them
# (easting, northing, height).
make_points() {
  awk -v n="$1" 'BEGIN {
    for (i = 0; i < n; i++) {
      x = 4650000 + (i % 997) * 173.37; y = 5380000 + (int(i / 997) % 991) * 211.19; h = 100 + (i % 1013) * 0.5
      printf "P%d %.3f %.3f %.3f\n", i, x, y, h
    }
  }' >"$2"
  awk '{ print $3, $2, $4 }' "$2" >"$2.cct"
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
