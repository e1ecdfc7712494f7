#!/usr/bin/env bash
# Writes the real WKT fixtures of tests/data/prj/ with PROJ's projinfo
# (Debian 12 proj-bin 9.1.1). Every file is exactly the output of the command
# printed before it, with projinfo's trailing empty line left out:
#   <name>-gdal.prj  projinfo -o WKT1_GDAL --single-line -q EPSG:<code>
#   <name>-esri.prj  projinfo -o WKT1_ESRI -q EPSG:<code>
#   <name>-wkt2.prj  projinfo -o WKT2_2019 -q EPSG:<code>   (multi-line)
# WKT1_ESRI has no geocentric form, so EPSG:4936 has no -esri file.
set -euo pipefail
out=${1:-$(dirname "$0")/../tests/data/prj}
mkdir -p "$out"

fixture() {  # fixture <file> <projinfo arguments...>
  local file=$1
  shift
  echo "projinfo $*  > $file"
  projinfo "$@" | sed '/^$/d' >"$out/$file"
}

for code in 7801 7803 9391 4258 4936 3835; do
  fixture "epsg$code-gdal.prj" -o WKT1_GDAL --single-line -q "EPSG:$code"
  if [ "$code" != 4936 ]; then
    fixture "epsg$code-esri.prj" -o WKT1_ESRI -q "EPSG:$code"
  fi
  fixture "epsg$code-wkt2.prj" -o WKT2_2019 -q "EPSG:$code"
done
# A vertical system and a compound of BGS2005 / UTM 34N with EVRF2007 heights.
fixture "epsg5621-gdal.prj" -o WKT1_GDAL --single-line -q EPSG:5621
fixture "epsg7803+5621-gdal.prj" -o WKT1_GDAL --single-line -q EPSG:7803+5621
