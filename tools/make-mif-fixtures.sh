#!/usr/bin/env bash
# Writes the MIF/MID fixtures of tests/data/mif/ that GDAL's MapInfo driver
# makes (gdal-bin), from small CSV files with WKT geometries:
#     bash tools/make-mif-fixtures.sh tests/data/mif
# ogr-utm: UTM zone 35N on WGS 84 (CoordSys Earth Projection 8, 104);
# ogr-geo: geographic WGS 84 (CoordSys Earth Projection 1, 104).
set -euo pipefail
out=${1:-tests/data/mif}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cat >"$work/utm.csv" <<'CSV'
id,name,wkt
1,alpha,"POINT (500100.5 4700200.25)"
2,beta,"LINESTRING (500000 4700000,501000 4701000)"
3,gamma,"LINESTRING (500000 4700000,500500 4700500,501000 4700000)"
4,delta,"POLYGON ((500000 4700000,501000 4700000,501000 4701000,500000 4700000))"
5,eps,"POINT (323456.789 4567890.123)"
CSV
cat >"$work/geo.csv" <<'CSV'
id,name,wkt
1,sofia,"POINT (23.3219 42.6977)"
2,road,"LINESTRING (23.1 42.1,24.2 43.3)"
3,varna,"POINT (27.9147 43.2141)"
CSV

ogr2ogr -f "MapInfo File" -dsco FORMAT=MIF -a_srs EPSG:32635 -oo GEOM_POSSIBLE_NAMES=wkt -oo KEEP_GEOM_COLUMNS=NO \
  "$work/ogr-utm.mif" "$work/utm.csv"
ogr2ogr -f "MapInfo File" -dsco FORMAT=MIF -a_srs EPSG:4326 -oo GEOM_POSSIBLE_NAMES=wkt -oo KEEP_GEOM_COLUMNS=NO \
  "$work/ogr-geo.mif" "$work/geo.csv"
mkdir -p "$out"
cp "$work"/ogr-utm.mif "$work"/ogr-utm.mid "$work"/ogr-geo.mif "$work"/ogr-geo.mid "$out"/
