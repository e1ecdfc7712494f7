#!/usr/bin/env bash
# Runs real files through the window's file run (point-driver --view-row
# --format) to a set of targets and prints one line per file and target:
# the row's outcome and its points moved and failed. Run it before and after
# a change and compare (diff): an ordinary file must not end worse.
#
# usage: tools/realdata-outcomes.sh BIN_DIR [FILE_OR_DIR ...]
#   BIN_DIR  the build's bin folder (point-driver and its data files)
#   default files: ../shared/realdata (dxf, mif, shp; REALDATA names another
#   folder) and tests/data/ordinary
# The source of a file follows its name: "_utm" BGS2005 UTM 35, "_deg"/"_geo"
# ETRS89 geographic, "_1970z9" 1970 zone 9, "_cad" BGS2005 cadastral; other
# names are taken as ETRS89 geographic.
set -uo pipefail

bin=${1:?usage: tools/realdata-outcomes.sh BIN_DIR [FILE_OR_DIR ...]}
shift
here=$(cd "$(dirname "$0")/.." && pwd)
# The shared real files lie beside the checkout (../shared), or where
# REALDATA names them.
realdata=${REALDATA:-$here/../shared/realdata}
[ -d "$realdata" ] || realdata=/work/shared/realdata
if [ $# -eq 0 ]; then
  set -- "$realdata/dxf" "$realdata/mif" "$realdata/shp" "$here/tests/data/ordinary"
fi

files=()
for a in "$@"; do
  if [ -d "$a" ]; then
    while IFS= read -r f; do files+=("$f"); done < <(find "$a" -maxdepth 1 -type f \
      \( -iname '*.dxf' -o -iname '*.mif' -o -iname '*.shp' -o -iname '*.txt' -o -iname '*.cad' \
      -o -iname '*.zem' -o -iname '*.rtf' -o -iname '*.asset' \) | sort)
  else
    files+=("$a")
  fi
done

targets=(
  "BGS2005 CT_CAD ZW_UNKNOWN NO_VALUE NONE"
  "1970 CT_XY ZW_3DEGREE NO_VALUE NONE"
  "ETRS89 CT_BL ZW_UNKNOWN NO_VALUE NONE"
  "1930 CT_XY ZW_6DEGREE NO_VALUE NONE"
  "BGS2005 CT_UTM ZW_6DEGREE 34 NONE"
  "BGS2005 CT_UTM ZW_6DEGREE 35 HS_BALTIC"
)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for f in "${files[@]}"; do
  name=$(basename "$f")
  lower=${name,,}
  case "$lower" in
    *.dxf) format=DXF ;;
    *.mif) format=MIF ;;
    *.shp) format=SHP ;;
    *.cad) format=CAD ;;
    *.zem) format=ZEM ;;
    *.rtf) format=ASHTECK ;;
    *.asset) format=ASSET ;;
    *) format=ASCII ;;
  esac
  case "$lower" in
    *_utm* | many_*) source="BGS2005 CT_UTM ZW_6DEGREE 35 HS_WGS" ;;
    *_1970z9*) source="1970 CT_XY ZW_3DEGREE 9 HS_BALTIC" ;;
    *_cad*) source="BGS2005 CT_CAD ZW_UNKNOWN NO_VALUE HS_WGS" ;;
    *) source="ETRS89 CT_BL ZW_UNKNOWN NO_VALUE HS_WGS" ;;
  esac
  for t in "${targets[@]}"; do
    rm -rf "$work"/*
    cp "$(dirname "$f")/${name%.*}".* "$work"/ 2>/dev/null
    ext=${name##*.}
    out="$work/out_tr.$ext"
    # shellcheck disable=SC2086
    result=$("$bin/point-driver" --view-row "$work/$name" "$out" $source $t --format "$format" 2>/dev/null)
    outcome=$(sed -n 's/^outcome: //p' <<<"$result")
    moved=$(sed -n 's/^points transformed: //p' <<<"$result")
    failed=$(sed -n 's/^points failed: //p' <<<"$result")
    printf '%-40s %-8s %-42s %-8s moved %-7s failed %s\n' "$name" "$format" "$t" "${outcome:-none}" \
      "${moved:--}" "${failed:--}"
  done
done
