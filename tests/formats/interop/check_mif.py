#!/usr/bin/env python3
"""Runs mif_fake_run on a MIF fixture and reads input and output with GDAL's
ogr2ogr: the output pair must open, hold one feature per .mid row with the
input's attributes, and every coordinate must be the input's plus the fake
callback's shift (easting +200.25, northing +100.5) for every Point, Line
and Rect object; the objects the library cannot write come back without a
geometry.

    check_mif.py RUNNER LIBRARY INPUT.mif SYSTEM TYPE ZONEWIDTH ZONE [--coordsys TEXT]
"""
import csv
import io
import os
import re
import shutil
import subprocess
import sys
import tempfile

DX, DY = 200.25, 100.5  # file x (easting), file y (northing)


def features(path):
    out = subprocess.run(["ogr2ogr", "-f", "CSV", "/vsistdout/", path, "-lco", "GEOMETRY=AS_WKT"],
                         check=True, capture_output=True, text=True, encoding="latin-1").stdout
    return list(csv.DictReader(io.StringIO(out)))


def numbers(wkt):
    return [float(v) for v in re.findall(r"-?\d+(?:\.\d+)?(?:[eE]-?\d+)?", wkt)]


def main():
    runner, library, source, system, ctype, width, zone = sys.argv[1:8]
    coordsys = sys.argv[9] if len(sys.argv) > 9 and sys.argv[8] == "--coordsys" else None
    work = tempfile.mkdtemp()
    try:
        stem = os.path.splitext(source)[0]
        shutil.copy(source, os.path.join(work, "in.mif"))
        shutil.copy(stem + ".mid", os.path.join(work, "in.mid"))
        out = os.path.join(work, "out.mif")
        r = subprocess.run([runner, library, os.path.join(work, "in.mif"), out, system, ctype, width, zone])
        if r.returncode == 2 or not os.path.exists(out):
            sys.exit("no output")
        if coordsys and coordsys not in open(out, encoding="latin-1").read():
            sys.exit(f"the output's header has no {coordsys!r}")
        before, after = features(os.path.join(work, "in.mif")), features(out)
        with open(os.path.join(work, "out.mid"), encoding="latin-1") as f:
            rows = sum(1 for line in f if line.strip())
        if not (len(before) == len(after) == rows):
            sys.exit(f"features: {len(before)} in, {len(after)} out, {rows} .mid rows")
        moved = 0
        for i, (a, b) in enumerate(zip(before, after)):
            for key in a:
                if key != "WKT" and a[key] != b.get(key):
                    sys.exit(f"feature {i}: {key} {a[key]!r} became {b.get(key)!r}")
            wa, wb = a.get("WKT", ""), b.get("WKT", "")
            if not wb:
                continue
            na, nb = numbers(wa), numbers(wb)
            if len(na) != len(nb):
                sys.exit(f"feature {i}: {wa} became {wb}")
            for j, (p, q) in enumerate(zip(na, nb)):
                want = p + (DX if j % 2 == 0 else DY)
                if abs(q - want) > 1e-6 * max(1.0, abs(want)):
                    sys.exit(f"feature {i}: {wa} became {wb}")
            moved += 1
        # every Point, Line and Rect object of the input moved
        body = open(source, encoding="latin-1").read().split("\n")
        start = next(i for i, line in enumerate(body) if line.strip().lower() == "data")
        movable = sum(1 for line in body[start:] if re.match(r"\s*(point|line|rect)\b", line, re.I))
        if moved != movable or moved == 0:
            sys.exit(f"{moved} features moved, {movable} Point, Line and Rect objects")
        print(f"{len(after)} features, {moved} moved")
    finally:
        shutil.rmtree(work)


if __name__ == "__main__":
    main()
