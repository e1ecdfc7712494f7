#!/usr/bin/env bash
# Writes the real WKT fixtures of tests/data/prj/ with PROJ's projinfo
# (Debian 12 proj-bin 9.1.1). Every file is exactly the output of the command
# printed before it, with projinfo's trailing empty line left out:
#   <name>-gdal.prj  projinfo -o WKT1_GDAL --single-line -q EPSG:<code>
#   <name>-esri.prj  projinfo -o WKT1_ESRI -q EPSG:<code>
#   <name>-wkt2.prj  projinfo -o WKT2_2019 -q EPSG:<code>   (multi-line)
# WKT1_ESRI has no geocentric form, so EPSG:4936 and 7796 have no -esri file.
set -euo pipefail
out=${1:-$(dirname "$0")/../tests/data/prj}
mkdir -p "$out"

fixture() {  # fixture <file> <projinfo arguments...>
  local file=$1
  shift
  echo "projinfo $*  > $file"
  projinfo "$@" | sed '/^$/d' >"$out/$file"
}

# The systems the window offers by their register codes (and 3835, a zone
# outside the country).
for code in 7801 7803 9391 4258 4936 3835 25834 25835 7798 7796 3332 3839 3334 3335 4434 3836 4179 4178 4004 4022; do
  fixture "epsg$code-gdal.prj" -o WKT1_GDAL --single-line -q "EPSG:$code"
  if [ "$code" != 4936 ] && [ "$code" != 7796 ]; then
    fixture "epsg$code-esri.prj" -o WKT1_ESRI -q "EPSG:$code"
  fi
  fixture "epsg$code-wkt2.prj" -o WKT2_2019 -q "EPSG:$code"
done
# A vertical system and a compound of BGS2005 / UTM 34N with EVRF2007 heights.
fixture "epsg5621-gdal.prj" -o WKT1_GDAL --single-line -q EPSG:5621
fixture "epsg7803+5621-gdal.prj" -o WKT1_GDAL --single-line -q EPSG:7803+5621
fixture "epsg7803+5621-wkt2.prj" -o WKT2_2019 -q EPSG:7803+5621
# Systems the program does not take: the deprecated 7804 (named zone 35N,
# defined in zone 34), WGS 84 / UTM zone 34N, Pulkovo 1942 / Gauss-Kruger
# zone 4 (another datum than 1942(58)).
for code in 7804 32634 28404; do
  fixture "epsg$code-gdal.prj" -o WKT1_GDAL --single-line -q "EPSG:$code"
done
# WGS 84 geographic and UTM zones 34N and 35N, as GDAL writes them
# (gdalsrsinfo, Debian 12 gdal-bin 3.6.2; WKT1 and ESRI's are multi-line):
#   <name>-wkt1.prj  gdalsrsinfo -o wkt1 EPSG:<code>
#   <name>-esri.prj  gdalsrsinfo -o wkt_esri EPSG:<code>
#   <name>-wkt2.prj  gdalsrsinfo -o wkt2 EPSG:<code>
gdal_fixture() {  # gdal_fixture <file> <gdalsrsinfo arguments...>
  local file=$1
  shift
  echo "gdalsrsinfo $*  > $file"
  gdalsrsinfo "$@" | sed '/^$/d' >"$out/$file"
}
for code in 4326 32634 32635; do
  gdal_fixture "epsg$code-wkt1.prj" -o wkt1 "EPSG:$code"
  gdal_fixture "epsg$code-esri.prj" -o wkt_esri "EPSG:$code"
  gdal_fixture "epsg$code-wkt2.prj" -o wkt2 "EPSG:$code"
done
# Systems the program cannot name: WGS 72 / UTM zones 34N and 35N (another
# ellipsoid) and ETRS89 / LAEA Europe (another projection).
for code in 32234 32235 3035; do
  gdal_fixture "epsg$code-wkt1.prj" -o wkt1 "EPSG:$code"
  gdal_fixture "epsg$code-esri.prj" -o wkt_esri "EPSG:$code"
done
gdal_fixture "epsg32234-wkt2.prj" -o wkt2 "EPSG:32234"
