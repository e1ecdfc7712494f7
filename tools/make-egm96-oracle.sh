#!/usr/bin/env bash
# Writes tests/data/egm96/egm96_proj.csv: EGM96 undulations computed by PROJ
# (Debian proj-bin and proj-data) at points across Bulgaria and at the edges of
# the global grid. Run it again after changing the point list.
#
#   bash tools/make-egm96-oracle.sh
set -euo pipefail
cd "$(dirname "$0")/.."
out=tests/data/egm96/egm96_proj.csv
cmd=(cct -d 6 +proj=vgridshift +grids=egm96_15.gtx +multiplier=1)

points() {
  # Across Bulgaria, off the 15-minute nodes and on a few of them.
  for lat in 41.07 41.52 41.98 42.43 42.89 43.34 43.80 44.21; do
    for lon in 22.11 22.93 23.76 24.58 25.41 26.23 27.06 27.88 28.55; do
      echo "$lat $lon"
    done
  done
  echo "42.75 23.25"
  echo "42.5 25.5"
  # Edges of the grid: the poles, the first and last columns, the date line.
  echo "90 0"
  echo "-90 0"
  echo "90 123.4"
  echo "-90 -45.6"
  echo "89.9 10.1"
  echo "-89.87 200.3"
  echo "42 0"
  echo "42 -0.1"
  echo "42 359.9"
  echo "42 359.99"
  echo "-30 179.9"
  echo "-30 180"
  echo "-30 -180"
  echo "-30 -179.9"
  echo "-30 180.1"
  echo "12.3 360"
}

{
  echo "# EGM96 geoid undulations (metres) by PROJ $(cct --version 2>&1 | head -1 | sed 's/^[^0-9]*//')."
  echo "# Each line was computed by feeding 'LONGITUDE LATITUDE 0 0' to:"
  echo "#   ${cmd[*]}"
  echo "# and taking the third output column (0 + N)."
  echo "latitude_deg,longitude_deg,undulation_m"
  points | while read -r lat lon; do
    n=$(echo "$lon $lat 0 0" | "${cmd[@]}" | awk '{print $3}')
    echo "$lat,$lon,$n"
  done
} > "$out"
echo "wrote $out"
