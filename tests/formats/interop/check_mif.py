#!/usr/bin/env python3
"""Runs mif_fake_run on a MIF fixture and reads input and output with GDAL's
ogr2ogr: the output pair must open, hold as many features as the input (one
per .mid row when there is one) with the input's attributes and geometry
types, and every coordinate of every feature must be the input's plus the
fake callback's shift (easting +200.25, northing +100.5), whatever the
object type.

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
    """The coordinates, a point repeated in a row once (GDAL closes the
    rings it draws for ellipses and arcs with one or more copies)."""
    values = [float(v) for v in re.findall(r"-?\d+(?:\.\d+)?(?:[eE]-?\d+)?", wkt)]
    out = []
    for x, y in zip(values[0::2], values[1::2]):
        if len(out) >= 2 and abs(out[-2] - x) < 1e-9 * max(1.0, abs(x)) and abs(out[-1] - y) < 1e-9 * max(1.0, abs(y)):
            continue
        out += [x, y]
    return out


def main():
    runner, library, source, system, ctype, width, zone = sys.argv[1:8]
    coordsys = sys.argv[9] if len(sys.argv) > 9 and sys.argv[8] == "--coordsys" else None
    work = tempfile.mkdtemp()
    try:
        stem = os.path.splitext(source)[0]
        shutil.copy(source, os.path.join(work, "in.mif"))
        has_mid = os.path.exists(stem + ".mid")
        if has_mid:
            shutil.copy(stem + ".mid", os.path.join(work, "in.mid"))
        out = os.path.join(work, "out.mif")
        r = subprocess.run([runner, library, os.path.join(work, "in.mif"), out, system, ctype, width, zone])
        if r.returncode == 2 or not os.path.exists(out):
            sys.exit("no output")
        if coordsys and coordsys not in open(out, encoding="latin-1").read():
            sys.exit(f"the output's header has no {coordsys!r}")
        before, after = features(os.path.join(work, "in.mif")), features(out)
        rows = len(before)
        if has_mid:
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
            if wa.split("(")[0].strip() != wb.split("(")[0].strip():
                sys.exit(f"feature {i}: {wa} became {wb}")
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
        # every object with a geometry moved
        movable = sum(1 for a in before if a.get("WKT", ""))
        if moved != movable or moved == 0:
            sys.exit(f"{moved} features moved, {movable} with a geometry")
        print(f"{len(after)} features, {moved} moved")
    finally:
        shutil.rmtree(work)


if __name__ == "__main__":
    main()
