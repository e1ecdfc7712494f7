#!/usr/bin/env bash
# Times the same reprojection, BGS2005 UTM zone 35 to the cadastral Lambert
# system (both on GRS80: a projection change only), done by the program's
# file transformers (point-driver) and by GDAL's ogr2ogr, side by side in one
# run:
#   - a shapefile of polylines (LINES lines of 50 vertices), through the
#     shapefile transformer (point-driver --shapefile) and ogr2ogr to a
#     shapefile;
#   - a DXF drawing of the same LINES polylines (LWPOLYLINE), through the DXF
#     transformer (point-driver --dxf) and ogr2ogr to DXF;
#   - a MIF/MID pair of the same LINES polylines, through the MIF transformer
#     (point-driver --mif) and ogr2ogr to MapInfo MIF;
#   - a point text file of POINTS "name northing easting height" lines,
#     through the point text transformer (point-driver --text-file) and
#     ogr2ogr reading the same points as CSV and writing CSV.
# Each command runs three times and its fastest wall-clock time counts; a
# sample of the results is compared to show that both compute the same thing.
#
#   bash bench/compare-ogr2ogr.sh [BIN_DIR] [LINES] [POINTS]   (default build/bin 20000 1000000)
set -euo pipefail
# shellcheck source=bench/lib.sh
. "$(dirname "$0")/lib.sh"
need_driver "${1:-build/bin}"
lines=${2:-20000}
points=${3:-1000000}
need_tool ogr2ogr gdal-bin
make_work

utm="+proj=utm +zone=35 +ellps=GRS80 +units=m +no_defs"
# The cadastral Lambert projection: parallels 42 and 43 20', meridian 25 30',
# origin and false northing as the program derives them.
cadastral="+proj=lcc +lat_1=42 +lat_2=43.3333333333333 +lat_0=42.6678756833333 +lon_0=25.5 +x_0=500000 +y_0=4725824.3591 +ellps=GRS80 +units=m +no_defs"
sides=(BGS2005 CT_UTM ZW_6DEGREE 35 NONE BGSLAMBERT CT_CAD ZW_UNKNOWN NO_VALUE NONE)

# Polylines over the country (eastings 320 to 582 km, northings 4,600 to
# 4,831 km), written as a shapefile by ogr2ogr from WKT (not timed).
awk -v n="$lines" 'BEGIN {
  print "id,WKT"
  for (i = 0; i < n; i++) {
    x0 = 320000 + (i * 7919 % 260000); y0 = 4600000 + (i * 104729 % 230000)
    s = ""
    for (k = 0; k < 50; k++) s = s sprintf("%s%.3f %.3f", k ? "," : "", x0 + k * 37.1, y0 + k * 23.9 + (k % 3) * 5.5)
    printf "%d,\"LINESTRING (%s)\"\n", i, s
  }
}' >"$work/lines.csv"
ogr2ogr -f "ESRI Shapefile" "$work/lines.shp" "$work/lines.csv" -oo GEOM_POSSIBLE_NAMES=WKT -oo KEEP_GEOM_COLUMNS=NO \
  -nlt LINESTRING -a_srs "$utm" 2>/dev/null
# The same polylines as a DXF drawing and a MIF/MID pair (not timed).
ogr2ogr -f DXF "$work/lines.dxf" "$work/lines.shp" 2>/dev/null
ogr2ogr -f "MapInfo File" "$work/lines.mif" "$work/lines.shp" -dsco FORMAT=MIF 2>/dev/null

# Points: the program reads northing before easting; the CSV has both named.
make_points "$points" "$work/points.txt" 4620000 180.37 320000 190.19
awk 'BEGIN { print "name,x,y,h" } { print $1 "," $3 "," $2 "," $4 }' "$work/points.txt" >"$work/points.csv"

ours_shp() { rm -f "$work"/ours.*; "$driver" --shapefile "$work/lines.shp" "$work/ours.shp" "${sides[@]}"; }
gdal_shp() {
  rm -f "$work"/gdal.*
  ogr2ogr -f "ESRI Shapefile" "$work/gdal.shp" "$work/lines.shp" -s_srs "$utm" -t_srs "$cadastral"
}
ours_dxf() { "$driver" --dxf "$work/lines.dxf" "$work/ours.dxf" "${sides[@]}"; }
gdal_dxf() {
  rm -f "$work/gdal.dxf"
  ogr2ogr -f DXF "$work/gdal.dxf" "$work/lines.dxf" -s_srs "$utm" -t_srs "$cadastral"
}
ours_mif() { "$driver" --mif "$work/lines.mif" "$work/ours.mif" "${sides[@]}"; }
gdal_mif() {
  rm -f "$work"/gdal.mi[fd]
  # Without its warning that the driver might reproject by itself: the
  # coordinates written are reprojected all the same.
  { ogr2ogr -f "MapInfo File" "$work/gdal.mif" "$work/lines.mif" -dsco FORMAT=MIF -s_srs "$utm" -t_srs "$cadastral" \
      2>&1 1>&3 | { grep -v 'Target SRS unknown not taken into account' || true; } >&2; } 3>&1
}
ours_txt() { "$driver" --text-file "$work/points.txt" "$work/ours.txt" "${sides[@]}"; }
gdal_txt() {
  rm -f "$work/gdal.csv"
  ogr2ogr -f CSV "$work/gdal.csv" "$work/points.csv" -oo X_POSSIBLE_NAMES=x -oo Y_POSSIBLE_NAMES=y \
    -s_srs "$utm" -t_srs "$cadastral" -lco GEOMETRY=AS_XY
}

load_before=$(loadavg)
declare -A t
for run in ours_shp gdal_shp ours_dxf gdal_dxf ours_mif gdal_mif ours_txt gdal_txt; do t[$run]=$(best "$run"); done
load_after=$(loadavg)

# The same results: the largest difference over a sample, in metres.
# Polylines: every 97th of the first ones read back by ogrinfo, vertex by vertex.
lines_worst() {
  paste <(ogrinfo -q -al "$1" | grep -o 'LINESTRING[ Z]*([^)]*' | awk 'NR % 97 == 1' | head -200) \
        <(ogrinfo -q -al "$2" | grep -o 'LINESTRING[ Z]*([^)]*' | awk 'NR % 97 == 1' | head -200) |
    awk -F'\t' '{
      gsub(/LINESTRING[ Z]*\(/, "", $1); gsub(/LINESTRING[ Z]*\(/, "", $2)
      na = split($1, a, ","); nb = split($2, b, ","); if (na != nb || na == 0) bad = 1
      for (i = 1; i <= na; i++) { split(a[i], p, " "); split(b[i], q, " ")
        d = (p[1] - q[1]) ^ 2 + (p[2] - q[2]) ^ 2; if (d > m) m = d }
      n++
    } END { if (bad || n == 0) printf "MISMATCH"; else printf "%.4f", sqrt(m) }'
}
declare -A worst
worst[shp]=$(lines_worst "$work/ours.shp" "$work/gdal.shp")
worst[dxf]=$(lines_worst "$work/ours.dxf" "$work/gdal.dxf")
worst[mif]=$(lines_worst "$work/ours.mif" "$work/gdal.mif")
worst[txt]=$(paste <(awk 'NR % 1000 == 1 { print $2, $3 }' "$work/ours.txt") \
                   <(awk -F, 'NR > 1 && (NR - 1) % 1000 == 1 { print $2, $1 }' "$work/gdal.csv") | worst_of_points)

# report HEADING OURS THEIRS FORMAT: the times of both for one format, their
# ratio and the largest difference.
report() {
  echo "$1"
  printf '  %-25s %s s\n' "$2:" "${t[ours_$4]}" "$3:" "${t[gdal_$4]}"
  echo "  ogr2ogr / point-driver:   $(ratio "${t[gdal_$4]}" "${t[ours_$4]}")   largest difference ${worst[$4]} m"
}
report "shapefile:  $lines polylines of 50 vertices" "point-driver --shapefile" ogr2ogr shp
report "DXF:        $lines polylines (LWPOLYLINE) of 50 vertices" "point-driver --dxf" ogr2ogr dxf
report "MIF/MID:    $lines polylines of 50 vertices" "point-driver --mif" ogr2ogr mif
report "point text: $points points" "point-driver --text-file" "ogr2ogr (CSV)" txt
echo "load average: $load_before before, $load_after after ($(nproc) processors)"
