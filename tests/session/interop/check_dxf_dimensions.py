#!/usr/bin/python3
"""Runs the view's DXF driver with the real engine (ETRS89 UTM 35 to BGS2005
cadastral) over a drawing with dimensions and checks, with ezdxf, that every
model-space dimension is drawn where it now stands:

- every position of the block that draws it (lines, arrowheads, text,
  definition points) is within 1 mm of PROJ (cct, the pipeline of
  check_dxf_engine.py);
- every point of that block on the definition points' layer lies within
  1 mm of one of the dimension's own transformed definition points.

    check_dxf_dimensions.py RUNNER DRAWING.dxf
"""
import math
import os
import subprocess
import sys
import tempfile

import ezdxf

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "common"))
from check_dxf_engine import cct  # noqa: E402
from interop_report import finish  # noqa: E402

TOL = 1e-3
failures = []


def fail(text):
    failures.append(text)


def xy(p):
    return (float(p[0]), float(p[1]))


def drawn(e):
    t = e.dxftype()
    if t == "LINE":
        return [xy(e.dxf.start), xy(e.dxf.end)]
    if t == "POINT":
        return [xy(e.dxf.location)]
    if t in ("MTEXT", "TEXT", "INSERT"):
        return [xy(e.dxf.insert)]
    if t == "ARC":
        return [xy(e.start_point), xy(e.end_point)]
    return []


def main():
    runner, drawing = sys.argv[1], sys.argv[2]
    checked = 0
    with tempfile.TemporaryDirectory() as tmp:
        out = os.path.join(tmp, "out.dxf")
        r = subprocess.run([runner, drawing, out])
        if r.returncode != 0 or not os.path.exists(out):
            print(f"FAILED: no output for {drawing}")
            return 1
        din, dout = ezdxf.readfile(drawing), ezdxf.readfile(out)
        da = [e for e in din.modelspace() if e.dxftype() == "DIMENSION"]
        db = [e for e in dout.modelspace() if e.dxftype() == "DIMENSION"]
        if not da or len(da) != len(db):
            fail(f"dimensions: {len(da)} -> {len(db)}")
        for a, b in zip(da, db):
            what = f"DIMENSION {a.dxf.handle} ({a.dxf.geometry})"
            ba, bb = din.blocks.get(a.dxf.geometry), dout.blocks.get(b.dxf.geometry)
            if ba is None or bb is None:
                fail(f"{what}: no block")
                continue
            pa = [(f"{what} {e.dxftype()} {e.dxf.handle}", p) for e in ba for p in drawn(e)]
            pb = [p for e in bb for p in drawn(e)]
            if len(pa) != len(pb):
                fail(f"{what}: {len(pa)} positions -> {len(pb)}")
                continue
            for (w, p), q, e in zip(pa, pb, cct([p for _, p in pa])):
                d = math.hypot(q[0] - e[0], q[1] - e[1])
                checked += 1
                if d > TOL:
                    fail(f"{w}: {p} -> {q}, PROJ {e} ({d:.3g})")
            defs = [xy(b.dxf.get(k)) for k in ("defpoint", "defpoint2", "defpoint3", "defpoint4", "defpoint5")
                    if b.dxf.hasattr(k)]
            for e in bb:
                if e.dxftype() != "POINT":
                    continue
                p = xy(e.dxf.location)
                d = min(math.hypot(p[0] - q[0], p[1] - q[1]) for q in defs)
                if d > TOL:
                    fail(f"{what}: its point {p} is {d:.3f} m from every definition point")
    return finish(failures, f"{os.path.basename(drawing)}: {checked} drawn positions of {len(da)} dimensions, "
                            f"{len(failures)} failures")


if __name__ == "__main__":
    sys.exit(main())
