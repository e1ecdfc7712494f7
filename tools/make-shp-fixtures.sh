#!/usr/bin/env bash
# Writes the shapefile fixtures of tests/data/shp/ with shapelib's own tools
# (Debian 12 package "shapelib" 1.5.0: shpcreate, shpadd, dbfcreate, dbfadd).
# The tools cannot make every dBASE field type, so a few header bytes are
# patched afterwards (dd, each patch commented). dbfcreate stamps today's date
# into a table's header, so a new run differs from the committed files in those
# three bytes only.
#
# Then the seeds of the shapefile fuzzer are packed from these sets
# (tests/fuzz/corpus/shp_format/, layout in tests/fuzz/fuzz_shp_format.cpp).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
out=${1:-$here/../tests/data/shp}
seeds=${2:-$here/../tests/fuzz/corpus/shp_format}
mkdir -p "$out" "$seeds"
cd "$out"
rm -f ./*.shp ./*.shx ./*.dbf ./*.cpg ./*.SHP ./*.SHX ./*.DBF
export LC_ALL=C

cp1251() { printf '%s' "$1" | iconv -f UTF-8 -t CP1251; }

# patch <file> <offset> <bytes>: overwrite bytes in place.
patch() { printf "$3" | dd of="$1" bs=1 seek="$2" conv=notrunc status=none; }

# Field descriptors start at byte 32, 32 bytes each; the type letter is byte
# 11 of a descriptor. Records start after the header (its length is bytes
# 8-9), each with a one-byte deletion flag.
field_type() { patch "$1" $((32 + 32 * $2 + 11)) "$3"; }

# points: four points (one of them a null shape) and a table with every
# native field type: C, N without and with decimals, F, L and D, NULL values,
# a Cyrillic name in code page 1251 and a .cpg.
shpcreate points point
shpadd points 100 200
shpadd points 110.5 220.25
shpadd points
shpadd points 130 240
dbfcreate points -s NAME 12 -n NUM 6 0 -n VAL 10 3 -n FLT 12 4 -s FLAG 1 -s DAY 8
dbfadd points "$(cp1251 'Точка 1')" 17 12.5 -3.25 T 20240131
dbfadd points "second" 18 0.125 1000 F 19991231
dbfadd points "" "" "" "" "" ""
dbfadd points "last" -4 -7.75 2.5 "?" ""
field_type points.dbf 3 F   # FLT: N -> F
field_type points.dbf 4 L   # FLAG: C -> L
field_type points.dbf 5 D   # DAY: C -> D
printf '1251' >points.cpg

# line: a line of two parts, then a null shape.
shpcreate line arc
shpadd line 0 0 10 0 10 10 + 20 20 30 30
shpadd line
dbfcreate line -n ID 4 0
dbfadd line 1
dbfadd line 2

# polygon: an outer ring (clockwise) with a hole (counter-clockwise), then a
# plain square.
shpcreate polygon polygon
shpadd polygon 0 0 0 10 10 10 10 0 0 0 + 2 2 4 2 4 4 2 4 2 2
shpadd polygon 20 20 20 30 30 30 30 20 20 20
dbfcreate polygon -s NAME 8
dbfadd polygon "holed"
dbfadd polygon "square"

# pointz: heights in the shapes and in three attribute fields (numeric with
# decimals, numeric without, text); the third record has NULL heights and a
# text height that is no number.
shpcreate pointz pointz
shpadd pointz -z 500 600 7.5
shpadd pointz -z 510 610 8.25
shpadd pointz -z 520 620 0
dbfcreate pointz -n H 10 3 -n HI 6 0 -s HS 12 -s NOTE 8
dbfadd pointz 101.5 102 103.25 a
dbfadd pointz 201.125 202 203.5 b
dbfadd pointz "" "" "n/a" c

# UPPER: the same kind of set with upper-case file names.
shpcreate UPPER point
shpadd UPPER 1 2
dbfcreate UPPER -n ID 4 0
dbfadd UPPER 7
for ext in shp shx dbf; do mv "UPPER.$ext" "UPPER.${ext^^}"; done

# nodbf: shapes without a table.
shpcreate nodbf point
shpadd nodbf 5 6
shpadd nodbf 7 8

# mismatch: three shapes, two records.
shpcreate mismatch point
shpadd mismatch 1 1
shpadd mismatch 2 2
shpadd mismatch 3 3
dbfcreate mismatch -n ID 4 0
dbfadd mismatch 1
dbfadd mismatch 2

# truncated: the .shp of a two-polygon set cut inside its second record; the
# index still names both.
shpcreate truncated polygon
shpadd truncated 0 0 0 10 10 10 10 0 0 0
shpadd truncated 20 20 20 30 30 30 30 20 20 20
dbfcreate truncated -n ID 4 0
dbfadd truncated 1
dbfadd truncated 2
head -c 300 truncated.shp >truncated.tmp && mv truncated.tmp truncated.shp

# fails: polygons whose vertices at X >= 900 (or 950) a test's callback
# rejects: the third vertex of the first, ten vertices of the second.
shpcreate fails polygon
shpadd fails 0 0 0 10 900 10 10 0 0 0
shpadd fails 950 0 950 1 950 2 950 3 950 4 950 5 950 6 950 7 950 8 950 0
shpadd fails 40 40 40 50 50 50 50 40 40 40
dbfcreate fails -n ID 4 0
dbfadd fails 1
dbfadd fails 2
dbfadd fails 3

# Fuzzer seeds: u32 length of the .shp, u32 length of the .shx (little
# endian), one byte choosing the height field, the .shp, the .shx, the .dbf.
pack() {  # pack <stem> <seed name> <height byte>
  local s=$1
  local dbf=/dev/null
  [ -f "$s.dbf" ] && dbf=$s.dbf
  python3 - "$s.shp" "$s.shx" "$dbf" "$seeds/$2" "$3" <<'EOF'
import struct, sys
shp, shx, dbf = (open(p, 'rb').read() for p in sys.argv[1:4])
with open(sys.argv[4], 'wb') as f:
    f.write(struct.pack('<II', len(shp), len(shx)) + bytes([int(sys.argv[5])]) + shp + shx + dbf)
EOF
}
pack points points 1
pack line line 255
pack polygon polygon 0
pack pointz pointz 0
pack nodbf nodbf 255
pack mismatch mismatch 255
pack truncated truncated 255
pack fails fails 0
ls -l "$out" "$seeds"
