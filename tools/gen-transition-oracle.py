#!/usr/bin/env python3
"""Writes the PROJ reference values for the datum transition tests.

usage: tools/gen-transition-oracle.py      (from the repository root)

Needs cct and geod (Debian proj-bin). Writes
  tests/data/transitions/seven_parameter_proj.csv
      every seven-parameter record of engine/TransitionTables.cpp applied by
      PROJ's Molodensky-Badekas operation (coordinate-frame rotations, scale
      in ppm) between the record's ellipsoids, in both directions; direction 2
      is the record with every translation, rotation and the scale negated.
  tests/data/transitions/height_offset_geod.csv
      the EVRS minus Baltic height offsets at points on the meridian and the
      parallel of the offsets' origin, from geodesic distances on GRS80.
Each block starts with a comment line holding the exact command.
"""
import decimal
import os
import re
import subprocess
import sys

# The ellipsoids as the program stores them: a and the flattening itself
# (the Bessel value is 1/299.1528128185, not 1/299.1528128).
ELLIPSOIDS = {
    "GRS80": "+a=6378137 +f=0.003352810681182319",
    "Krassowsky": "+a=6378245 +f=0.003352329869259135",
    "Bessel": "+a=6377397.155 +f=0.0033427731819676934",
}
# Datum pair: ellipsoid in and out of direction 1.
PAIRS = {
    2: ("GRS80", "Krassowsky"),
    4: ("GRS80", "Bessel"),
    5: ("Bessel", "Krassowsky"),
    6: ("GRS80", "Krassowsky"),
    7: ("GRS80", "GRS80"),
}
# Points across Bulgaria: latitude, longitude (degrees), ellipsoidal height (m).
POINTS = [
    (41.40, 22.60, 0.0),
    (41.90, 25.40, 350.0),
    (42.15, 23.55, 2925.0),
    (42.70, 23.30, 600.0),
    (43.20, 27.90, 40.0),
    (43.80, 22.90, 120.0),
    (44.10, 27.20, -30.0),
]

OUT_DIR = os.path.join("tests", "data", "transitions")


def run(cmd, lines):
    res = subprocess.run(cmd, input="".join(lines), capture_output=True, text=True, check=True)
    return [l.split() for l in res.stdout.strip().split("\n")]


def dec(text):
    return decimal.Decimal(text)


def fmt(d):
    s = format(d.normalize(), "f")
    return "0" if s in ("-0", "0") else s


def records():
    """(pair, set, [X0 Y0 Z0 tx ty tz rx ry rz s] as texts) from the generated table file."""
    text = open(os.path.join("engine", "TransitionTables.cpp"), encoding="utf-8").read()
    body = text[text.index("kSevenParameterRecords[] = {"):]
    body = body[:body.index("};")]
    rows = []
    for m in re.finditer(r"\{(\d+), (\d+), ([^}]*)\}", body):
        values = [v.strip() for v in m.group(3).split(",")]
        rows.append((int(m.group(1)), int(m.group(2)), values))
    if len(rows) != 14:
        sys.exit(f"expected 14 records, found {len(rows)}")
    return rows


def seven_parameter():
    out = ["# ApplySevenParameterSet(direction, pair, set) against PROJ's Molodensky-Badekas operation.",
           "# Columns: pair,set,direction,lat_in,lon_in,h_in,lat_out,lon_out (degrees, metres).",
           "# Input on the input ellipsoid of the direction, output on the other one."]
    for pair, set_no, v in records():
        x0, y0, z0, tx, ty, tz, rx, ry, rz, s = [dec(t) for t in v]
        for direction in (1, 2):
            sign = 1 if direction == 1 else -1
            ell_in, ell_out = PAIRS[pair] if direction == 1 else PAIRS[pair][::-1]
            cmd = (["cct", "-d", "13", "+proj=pipeline",
                    "+step", "+proj=cart"] + ELLIPSOIDS[ell_in].split() +
                   ["+step", "+proj=molobadekas",
                    f"+x={fmt(sign * tx)}", f"+y={fmt(sign * ty)}", f"+z={fmt(sign * tz)}",
                    f"+rx={fmt(sign * rx)}", f"+ry={fmt(sign * ry)}", f"+rz={fmt(sign * rz)}",
                    f"+s={fmt(sign * s * 1000000)}",
                    f"+px={fmt(x0)}", f"+py={fmt(y0)}", f"+pz={fmt(z0)}",
                    "+convention=coordinate_frame",
                    "+step", "+inv", "+proj=cart"] + ELLIPSOIDS[ell_out].split())
            res = run(cmd, [f"{lon} {lat} {h}\n" for lat, lon, h in POINTS])
            out.append("# " + " ".join(cmd))
            for (lat, lon, h), r in zip(POINTS, res):
                out.append(f"{pair},{set_no},{direction},{lat},{lon},{h},{r[1]},{r[0]}")
    return out


# Offsets EVRS minus Baltic: c0 (m), tilt north and east (arc-seconds); the
# origin 42 deg 37 min 30 s north, 25 deg 22 min 36 s east.
OFFSETS = {2000: ("0.182", "0.001", "-0.004"), 2007: ("0.228", "-0.009", "-0.003")}
LAT0 = 42 + 37 / 60 + 30 / 3600
LON0 = 25 + 22 / 60 + 36 / 3600
# Steps from the origin (degrees) along its meridian and its parallel.
NORTH_STEPS = [0.0, 1.0, -1.2, 0.5]
EAST_STEPS = [2.0, -3.0, 0.75]


def height_offsets():
    cmd = ["geod", "+ellps=GRS80", "-I", "-f", "%.6f"]
    pts = [(LAT0 + d, LON0) for d in NORTH_STEPS] + [(LAT0, LON0 + d) for d in EAST_STEPS]
    res = run(cmd, [f"{LAT0:.12f} {LON0:.12f} {lat:.12f} {lon:.12f}\n" for lat, lon in pts])
    out = ["# HeightOffsetEvrs2000/2007 at points on the meridian and the parallel of the origin.",
           "# The offset is c0 plus the tilts (arc-seconds, as radians) times the northward and",
           "# eastward distances from the origin, taken as the GRS80 geodesic lengths of:",
           "# " + " ".join(cmd) + "   (input: origin latitude longitude, point latitude longitude)",
           "# Columns: evrs,lat,lon,offset (degrees, metres)."]
    arcsec = decimal.Decimal(str(3.141592653589793)) / 648000
    for evrs, (c0, tn, te) in OFFSETS.items():
        for (lat, lon), r in zip(pts, res):
            dist = dec(r[2])
            north = dist if lat > LAT0 else -dist if lat < LAT0 else 0
            east = dist if lon > LON0 else -dist if lon < LON0 else 0
            north = north if lon == LON0 else 0
            east = east if lat == LAT0 else 0
            off = dec(c0) + north * dec(tn) * arcsec + east * dec(te) * arcsec
            out.append(f"{evrs},{lat:.12f},{lon:.12f},{off:.9f}")
    return out


def main():
    decimal.getcontext().prec = 40
    os.makedirs(OUT_DIR, exist_ok=True)
    for name, lines in (("seven_parameter_proj.csv", seven_parameter()),
                        ("height_offset_geod.csv", height_offsets())):
        with open(os.path.join(OUT_DIR, name), "w", encoding="utf-8") as f:
            f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
