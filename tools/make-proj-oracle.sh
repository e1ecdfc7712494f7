#!/usr/bin/env bash
# Writes the projection oracle tables under tests/data/proj/ with PROJ's cct
# and cs2cs (Debian proj-bin): transverse Mercator on the four ellipsoids of
# the national systems, UTM 34 and 35, geocentric coordinates and the
# cadastral Lambert projection (EPSG:7801). Each block of a table is preceded
# by a comment line with the exact command that computed it. Run it again
# after changing the point lists; the tests only read the tables.
#
#   bash tools/make-proj-oracle.sh
set -euo pipefail
cd "$(dirname "$0")/.."
dir=tests/data/proj
mkdir -p "$dir"
version=$(cct --version 2>&1 | head -1 | sed 's/^[^0-9]*//')

# Ellipsoids: name a rf
ellipsoids=(
  "krassowsky 6378245 298.3"
  "hayford 6378388 297"
  "bessel 6377397.155 299.1528128"
  "grs80 6378137 298.257222101"
)

lats="41.25 41.9 42.55 43.2 43.85 44.2"
# Points across Bulgaria, shared by every table so that a point can be
# followed from one coordinate type into another.
bg_points() {
  for lat in $lats; do
    for lon in 22.4 23.3 24.1 24.9 25.7 26.5 27.4 28.6; do echo "$lat $lon"; done
  done
}

# Points around a central meridian (degrees): up to 4 degrees either side
# (3 degrees reaches the next 3-degree meridian), a few 9 degrees away, and
# the shared points that lie within 4 degrees.
tm_points() {
  local lon0=$1
  bg_points | awk -v m="$lon0" '{d = $2 - m; if (d >= -4 && d <= 4) print}'
  for lat in $lats; do
    for d in -4 -3.1 -3 -2 -1.2 -0.4 0 0.25 0.9 1.6 2.45 3 3.3 4; do
      echo "$lat $(awk -v a="$lon0" -v b="$d" 'BEGIN{printf "%.10g", a+b}')"
    done
  done
  for lat in 41.5 42.7 44; do
    echo "$lat $(awk -v a="$lon0" 'BEGIN{printf "%.10g", a+9}')"
    echo "$lat $(awk -v a="$lon0" 'BEGIN{printf "%.10g", a-9}')"
  done
}

# Runs a forward cct command over "lat lon" lines; prints lat,lon,out1,out2.
run_cct() {
  local points=$1
  shift
  paste -d' ' <(echo "$points") <(echo "$points" | awk '{print $2, $1, 0, 0}' | "$@" | awk '{print $1, $2}') |
    awk '{printf "%s,%s,%s,%s\n", $1, $2, $3, $4}'
}

{
  echo "# Transverse Mercator by PROJ $version (exact algorithm): easting and northing in metres."
  echo "# Each block: 'LONGITUDE LATITUDE 0 0' lines fed to the command above it."
  echo "ellipsoid,a,rf,lon0_deg,k0,x0,lat_deg,lon_deg,easting,northing"
  # ellipsoid, central meridians, scale and zone width (3 or 6) of the systems
  for spec in \
    "krassowsky 21 1 3" "krassowsky 24 1 3" "krassowsky 27 1 3" "krassowsky 21 1 6" "krassowsky 27 1 6" \
    "hayford 24 0.9999 3" "hayford 27 0.9999 3" \
    "bessel 21 1 6" "bessel 24 1 3" "bessel 27 1 6" \
    "grs80 21 0.9996 6" "grs80 24 0.9996 3" "grs80 27 0.9996 6" "grs80 27 1 3"; do
    read -r name lon0 k width <<<"$spec"
    for e in "${ellipsoids[@]}"; do
      read -r ename a rf <<<"$e"
      [ "$ename" = "$name" ] && break
    done
    if [ "$width" = 3 ]; then number=$((lon0 / 3)); else number=$(((lon0 + 3) / 6)); fi
    x0=$((number * 1000000 + 500000))
    cmd=(cct -d 6 +proj=tmerc +a="$a" +rf="$rf" +lat_0=0 +lon_0="$lon0" +k="$k" +x_0="$x0" +y_0=0)
    echo "# ${cmd[*]}"
    run_cct "$(tm_points "$lon0")" "${cmd[@]}" | sed "s/^/$name,$a,$rf,$lon0,$k,$x0,/"
  done
} > "$dir/tmerc.csv"


{
  echo "# UTM on GRS80 by PROJ $version: easting and northing in metres."
  echo "# Each block: 'LONGITUDE LATITUDE 0 0' lines fed to the command above it."
  echo "zone,lat_deg,lon_deg,easting,northing"
  for zone in 34 35; do
    cmd=(cct -d 6 +proj=utm +zone="$zone" +ellps=GRS80)
    echo "# ${cmd[*]}"
    pts=$( (bg_points; tm_points $((6 * zone - 183))) | awk '!seen[$0]++')
    run_cct "$pts" "${cmd[@]}" | sed "s/^/$zone,/"
  done
} > "$dir/utm.csv"

cart_points() {
  bg_points | awk 'NR % 3 == 1 {print $1, $2, (NR % 2) * 850.25}'
  for p in "41.25 22.4 0" "42.55 24.1 1250.5" "43.85 28.6 -40" "44.2 25.7 2925" "0 0 0" "-33.9 151.2 50" \
    "89.99 10 100" "-89.5 200 0" "67.5 -120 3000" "60 359 10"; do
    echo "$p"
  done
}

{
  echo "# Geocentric X, Y, Z by PROJ $version, metres."
  echo "# Each block: 'LONGITUDE LATITUDE HEIGHT 0' lines fed to the command above it."
  echo "ellipsoid,a,rf,lat_deg,lon_deg,h,X,Y,Z"
  for e in "${ellipsoids[@]}"; do
    read -r ename a rf <<<"$e"
    cmd=(cct -d 6 +proj=cart +a="$a" +rf="$rf")
    echo "# ${cmd[*]}"
    pts=$(cart_points)
    paste -d' ' <(echo "$pts") <(echo "$pts" | awk '{print $2, $1, $3, 0}' | "${cmd[@]}" | awk '{print $1, $2, $3}') |
      awk -v n="$ename" -v a="$a" -v rf="$rf" '{printf "%s,%s,%s,%s,%s,%s,%s,%s,%s\n", n, a, rf, $1, $2, $3, $4, $5, $6}'
  done
} > "$dir/cart.csv"

{
  echo "# Cadastral Lambert projection of BGS2005 by PROJ $version: northing and easting in metres."
  cmd=(cs2cs -d 6 EPSG:7798 EPSG:7801)
  echo "# 'LATITUDE LONGITUDE' lines fed to: ${cmd[*]}"
  echo "lat_deg,lon_deg,northing,easting"
  pts=$(bg_points
    for lat in 41.2 42.0 42.6678756833333 43.3333333333333 44.25; do
      for lon in 22.3 25.5 28.7; do echo "$lat $lon"; done
    done)
  paste -d' ' <(echo "$pts") <(echo "$pts" | "${cmd[@]}" | awk '{print $1, $2}') |
    awk '{printf "%s,%s,%s,%s\n", $1, $2, $3, $4}'
} > "$dir/lcc.csv"

echo "wrote $dir/tmerc.csv $dir/utm.csv $dir/cart.csv $dir/lcc.csv"
