#!/usr/bin/python3
"""Runs the view's DXF driver with the real engine (ETRS89 UTM 35 to BGS2005
cadastral) over a drawing of lengths some 20 km from its first point
(tests/data/dxf/arcs/sizes.dxf) and checks the output with ezdxf against
PROJ:

- each CIRCLE, full-turn ARC and circular HATCH edge: its centre is PROJ's
  (cct, the pipeline of check_dxf_engine.py) within 1 mm, and PROJ's images
  of 16 points of its rim lie on the output circle within 1 mm;
- each such radius, ELLIPSE axis and elliptic HATCH edge axis, and the
  extended data's displacement (1012) and distance (1041), is scaled by the
  ratio of the two projections' scale factors at its centre (PROJ's proj -V
  of the Lambert projection over that of UTM zone 35, times the datum
  change's scale of -0.0116 ppm) within 1e-7;
- the extended data's world position (1011) is PROJ's within 1 mm, its
  direction (1013) keeps its length and turns as its displacement does.

    check_dxf_sizes.py RUNNER DRAWING.dxf
"""
import math
import os
import re
import subprocess
import sys

import ezdxf

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from check_dxf_engine import FROM, TO, cct, cs2cs, check_drawing, finish  # noqa: E402

TOL = 1e-3
RATIO_TOL = 1e-7
DATUM_SCALE = 1 - 0.0116e-6
failures = []


def fail(text):
    failures.append(text)


def scale_factor(lon, lat, proj):
    out = subprocess.run(["proj", "-V"] + proj.split(), input=f"{lon!r} {lat!r}\n", capture_output=True,
                         text=True, check=True)
    return float(re.search(r"Parallel scale \(k\)\s*:\s*([0-9.]+)", out.stdout).group(1))


def ratio_at(x, y):
    """PROJ's ratio of the projections' scale factors at a UTM point."""
    lon, lat = cs2cs([(x, y)], FROM, "+proj=longlat +ellps=GRS80 +no_defs")[0]
    return scale_factor(lon, lat, TO) / scale_factor(lon, lat, FROM) * DATUM_SCALE


def check_ratio(what, before, after, centre):
    want = ratio_at(centre[0], centre[1])
    got = after / before
    if abs(got - want) > RATIO_TOL:
        fail(f"{what}: scaled by {got:.10f}, PROJ's scale factors {want:.10f}")
    return got, want


def check_circle(what, c_in, r_in, c_out, r_out):
    """The centre and 16 rim points against PROJ; the radius against the
    scale factors."""
    rim = [(c_in[0] + r_in * math.cos(k * math.pi / 8), c_in[1] + r_in * math.sin(k * math.pi / 8))
           for k in range(16)]
    want = cct([(c_in[0], c_in[1])] + rim)
    d = math.hypot(c_out[0] - want[0][0], c_out[1] - want[0][1])
    if d > TOL:
        fail(f"{what}: centre {(c_out[0], c_out[1])}, PROJ {want[0]} ({d:.3g} m)")
    worst = max(abs(math.hypot(p[0] - c_out[0], p[1] - c_out[1]) - r_out) for p in want[1:])
    if worst > TOL:
        fail(f"{what}: PROJ's rim lies {worst:.3g} m off the output circle")
    got, ratio = check_ratio(what + " radius", r_in, r_out, c_in)
    print(f"{what}: radius {r_in} -> {r_out:.6f} ({got:.10f}, PROJ {ratio:.10f}), rim within {worst:.3g} m")


def turn(v):
    return math.degrees(math.atan2(v[1], v[0]))


def check(drawing, out, log):
    if "Points failed: 0\n" not in log:
        fail("the log counts failed points")
    ea, eb = list(ezdxf.readfile(drawing).modelspace()), list(ezdxf.readfile(out).modelspace())
    if len(ea) != len(eb):
        fail(f"{len(ea)} entities -> {len(eb)}")
    circles = 0
    for a, b in zip(ea, eb):
        t, what = a.dxftype(), f"{a.dxftype()} {a.dxf.handle}"
        if t in ("CIRCLE", "ARC"):
            check_circle(what, a.dxf.center, a.dxf.radius, b.dxf.center, b.dxf.radius)
            circles += 1
        if t == "ELLIPSE":
            check_ratio(what + " axis", a.dxf.major_axis.magnitude, b.dxf.major_axis.magnitude, a.dxf.center)
        if t == "HATCH":
            for k, (pa, pb) in enumerate(zip(a.paths, b.paths)):
                for ka, kb in zip(pa.edges, pb.edges):
                    w = f"{what} path {k} {type(ka).__name__}"
                    if type(ka).__name__ == "ArcEdge":
                        check_circle(w, ka.center, ka.radius, kb.center, kb.radius)
                        circles += 1
                    elif type(ka).__name__ == "EllipseEdge":
                        check_ratio(w + " axis", ka.major_axis.magnitude, kb.major_axis.magnitude, ka.center)
        if a.has_xdata("SURVEY"):
            xa = {code: v for code, v in a.get_xdata("SURVEY")}
            xb = {code: v for code, v in b.get_xdata("SURVEY")}
            want = cct([(xa[1011][0], xa[1011][1])])[0]
            d = math.hypot(xb[1011][0] - want[0], xb[1011][1] - want[1])
            if d > TOL:
                fail(f"{what} 1011: {xb[1011]}, PROJ {want} ({d:.3g} m)")
            c = a.dxf.center
            check_ratio(what + " 1012", math.hypot(xa[1012][0], xa[1012][1]), math.hypot(xb[1012][0], xb[1012][1]), c)
            check_ratio(what + " 1041", xa[1041], xb[1041], c)
            if abs(math.hypot(xb[1013][0], xb[1013][1]) - 1) > 1e-9:
                fail(f"{what} 1013: {xb[1013]} is no unit direction")
            d12 = turn(xb[1012]) - turn(xa[1012])
            d13 = turn(xb[1013]) - turn(xa[1013])
            if abs(d12 - d13) > 1e-7 or abs(d13) < 1e-6:
                fail(f"{what}: 1012 turned by {d12}, 1013 by {d13}")
    return finish(failures, f"{os.path.basename(drawing)}: {circles} circles, {len(failures)} failures")


if __name__ == "__main__":
    sys.exit(check_drawing(check))
