#!/usr/bin/python3
"""Runs the view's DXF driver with the real engine (ETRS89 UTM 35 to BGS2005
cadastral, or with --geographic to BGS2005 degrees)
over one real drawing and checks the output with independent readers:

- ezdxf reads the output and its audit finds no error;
- every model-space position is within 1 mm of PROJ (cct, the pipeline
  below; positions that are not positive stay as they were);
- every TEXT, INSERT, ATTRIB and MTEXT direction, ELLIPSE axis and XLINE/RAY
  direction turned by one and the same rotation, which is the difference of
  the meridian convergences of the two projections (PROJ's proj -V) in the
  drawing to 0.02 degrees (in degrees: the turn of grid north in the
  longitude-latitude plane);
- the header's limits are as they were;
- GDAL's ogrinfo reads as many features as in the input.

    check_dxf_engine.py RUNNER DRAWING.dxf [--geographic]

Degrees are compared to 1e-8 (about a millimetre), which the output's
decimals must allow.
"""
import math
import os
import re
import subprocess
import sys
import tempfile

import ezdxf

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "common"))
from interop_report import finish  # noqa: E402

FROM = "+proj=utm +zone=35 +ellps=GRS80 +units=m +no_defs"
TO = ("+proj=lcc +lat_0=42.6678756833333 +lon_0=25.5 +lat_1=42 +lat_2=43.3333333333333 +x_0=500000 "
      "+y_0=4725824.3591 +ellps=GRS80 +units=m +no_defs")
# ETRS89 to BGS2005 (the program's parameter set), as in tests/data/route/end_to_end_proj.csv.
PIPELINE = ("+proj=pipeline +step +inv " + FROM + " +step +proj=cart +ellps=GRS80 +step +proj=molobadekas "
            "+convention=coordinate_frame +x=0.0658 +y=-0.0246 +z=-0.0527 +rx=0.00023 +ry=-0.00243 "
            "+rz=0.001506 +s=-0.0116 +px=4232496.704 +py=1993413.221 +pz=4316918.266 +step +inv +proj=cart "
            "+ellps=GRS80 +step ")
GEOGRAPHIC = "--geographic" in sys.argv[3:]
PIPELINE += "+proj=unitconvert +xy_in=rad +xy_out=deg" if GEOGRAPHIC else TO
TOL = 1e-3

failures = []


def fail(text):
    failures.append(text)


def cs2cs(points, src, dst):
    text = "".join(f"{x!r} {y!r}\n" for x, y in points)
    out = subprocess.run(["cs2cs", "-f", "%.12f"] + src.split() + ["+to"] + dst.split(),
                         input=text, capture_output=True, text=True, check=True)
    return [tuple(float(v) for v in line.split()[:2]) for line in out.stdout.splitlines()]


def cct(points):
    text = "".join(f"{x!r} {y!r} 0 0\n" for x, y in points)
    out = subprocess.run(["cct", "-d", "12"] + PIPELINE.split(), input=text, capture_output=True, text=True,
                         check=True)
    return [tuple(float(v) for v in line.split()[:2]) for line in out.stdout.splitlines()]


def convergence(lon, lat, proj):
    out = subprocess.run(["proj", "-V"] + proj.split(), input=f"{lon!r} {lat!r}\n", capture_output=True,
                         text=True, check=True)
    m = re.search(r"Convergence\s*:.*\[\s*([-0-9.]+)\s*\]", out.stdout)
    return float(m.group(1))


def xy(p):
    return (float(p[0]), float(p[1]))


def positions(e):
    """The model-space positions of an entity, in a fixed order."""
    t = e.dxftype()
    dxf = e.dxf
    pts = []

    def attr(*names):
        for n in names:
            if dxf.hasattr(n):
                pts.append(xy(dxf.get(n)))

    if t in ("LINE",):
        attr("start", "end")
    elif t in ("POINT",):
        attr("location")
    elif t in ("CIRCLE", "ELLIPSE"):
        attr("center")
    elif t == "ARC":
        # Rebuilt through its transformed points: its ends are where PROJ
        # puts the input's ends (its centre is not, in degrees).
        pts += [xy(e.start_point), xy(e.end_point)]
    elif t in ("TEXT", "ATTRIB"):
        attr("insert", "align_point")
    elif t in ("MTEXT", "INSERT", "IMAGE", "WIPEOUT"):
        attr("insert")
    elif t in ("3DFACE", "SOLID", "TRACE"):
        attr("vtx0", "vtx1", "vtx2", "vtx3")
    elif t in ("XLINE", "RAY"):
        attr("start")
    elif t == "DIMENSION":
        attr("defpoint", "text_midpoint", "defpoint2", "defpoint3", "defpoint4", "defpoint5")
    elif t == "LWPOLYLINE":
        pts += [xy(p) for p in e.get_points("xy")]
    elif t == "POLYLINE":
        pts += [xy(v.dxf.location) for v in e.vertices]
    elif t == "SPLINE":
        pts += [xy(p) for p in e.control_points] + [xy(p) for p in e.fit_points]
    elif t == "LEADER":
        pts += [xy(p) for p in e.vertices]
    elif t == "MLINE":
        attr("start_location")
        pts += [xy(v.location) for v in e.vertices]
    elif t == "HATCH":
        for path in e.paths:
            if hasattr(path, "vertices"):
                pts += [xy(v) for v in path.vertices]
            for edge in getattr(path, "edges", []):
                for name in ("start", "end", "center"):
                    if hasattr(edge, name):
                        pts.append(xy(getattr(edge, name)))
                pts += [xy(p) for p in getattr(edge, "control_points", [])]
                pts += [xy(p) for p in getattr(edge, "fit_points", [])]
        pts += [xy(p) for p in e.seeds]
    return pts


def directions(e):
    """Directions of an entity in degrees counter-clockwise from X."""
    t = e.dxftype()
    dxf = e.dxf
    if t in ("TEXT", "INSERT", "ATTRIB"):
        out = [dxf.get("rotation", 0.0)]
        if t == "INSERT":
            out += [a.dxf.get("rotation", 0.0) for a in e.attribs]
        return out
    if t == "MTEXT":
        if dxf.hasattr("text_direction"):
            d = dxf.text_direction
            return [math.degrees(math.atan2(d[1], d[0]))]
        return [dxf.get("rotation", 0.0)]
    if t == "ELLIPSE":
        return [math.degrees(math.atan2(dxf.major_axis[1], dxf.major_axis[0]))]
    if t in ("XLINE", "RAY"):
        return [math.degrees(math.atan2(dxf.unit_vector[1], dxf.unit_vector[0]))]
    return []


def feature_count(path):
    out = subprocess.run(["ogrinfo", "-ro", "-al", "-so", path], capture_output=True, text=True)
    if out.returncode != 0:
        fail(f"ogrinfo failed on {path}: {out.stderr.strip()}")
        return None
    m = re.search(r"Feature Count:\s*(\d+)", out.stdout)
    return int(m.group(1)) if m else None


def run_drawing(runner, drawing, tmp):
    """Runs the runner over the drawing into tmp/out.dxf (to degrees with
    --geographic); the output's path, or None when it made none."""
    out = os.path.join(tmp, "out.dxf")
    r = subprocess.run([runner, drawing, out] + (["geographic"] if GEOGRAPHIC else []))
    if r.returncode != 0 or not os.path.exists(out):
        print(f"FAILED: no output for {drawing}")
        return None
    return out


def check_drawing(check):
    """Runs the runner (argv[1]) over the drawing (argv[2]) into a temporary
    folder; what check(drawing, output, its log) returns, 1 without output."""
    runner, drawing = sys.argv[1], sys.argv[2]
    with tempfile.TemporaryDirectory() as tmp:
        out = run_drawing(runner, drawing, tmp)
        if out is None:
            return 1
        log_path = os.path.join(tmp, "out.log")
        log = open(log_path, encoding="cp1251").read() if os.path.exists(log_path) else ""
        return check(drawing, out, log)


def check(drawing, out, log):
    trace = out + ".trace"
    if os.path.exists(trace):
        print(open(trace, encoding="cp1251").read())
    din, dout = ezdxf.readfile(drawing), ezdxf.readfile(out)
    for e in dout.audit().errors:
        fail(f"audit: {e.message}")
    for var in ("$LIMMIN", "$LIMMAX"):
        if tuple(din.header.get(var, ())) != tuple(dout.header.get(var, ())):
            fail(f"{var} changed: {din.header.get(var)} -> {dout.header.get(var)}")

    ea, eb = list(din.modelspace()), list(dout.modelspace())
    if len(ea) != len(eb):
        fail(f"modelspace entity count {len(ea)} -> {len(eb)}")
    pairs, turns = [], []
    for i, (a, b) in enumerate(zip(ea, eb)):
        what = f"entity {i} {a.dxftype()}"
        pa, pb = positions(a), positions(b)
        if len(pa) != len(pb):
            fail(f"{what}: {len(pa)} positions -> {len(pb)}")
            continue
        pairs += [(what, p, q) for p, q in zip(pa, pb)]
        da, db = directions(a), directions(b)
        turns += [(what, (y - x + 180.0) % 360.0 - 180.0) for x, y in zip(da, db)]

    moved = [(w, p, q) for w, p, q in pairs if p[0] > 0 and p[1] > 0]
    for w, p, q in pairs:
        if not (p[0] > 0 and p[1] > 0) and (abs(p[0] - q[0]) > 1e-9 or abs(p[1] - q[1]) > 1e-9):
            fail(f"{w}: {p} is not a position to move but became {q}")
    want = cct([p for _, p, _ in moved])
    worst = 0.0
    tol = 1e-8 if GEOGRAPHIC else TOL
    for (w, p, q), e in zip(moved, want):
        d = math.hypot(q[0] - e[0], q[1] - e[1])
        worst = max(worst, d)
        if d > tol:
            fail(f"{w}: {p} -> {q}, PROJ {e} ({d:.3g})")

    east = sum(p[0] for _, p, _ in moved) / len(moved)
    north = sum(p[1] for _, p, _ in moved) / len(moved)
    lon, lat = cs2cs([(east, north)], FROM, "+proj=longlat +ellps=GRS80 +no_defs")[0]
    if GEOGRAPHIC:
        # The turn of grid north in the longitude-latitude plane.
        (a0, b0), (a1, b1) = cs2cs([(east, north), (east, north + 10.0)], FROM,
                                   "+proj=longlat +ellps=GRS80 +no_defs")
        expected = -math.degrees(math.atan2(a1 - a0, b1 - b0))
    else:
        expected = convergence(lon, lat, TO) - convergence(lon, lat, FROM)
    first = turns[0][1] if turns else None
    for w, t in turns:
        if abs(t - first) > 1e-7:
            fail(f"{w}: turned by {t:.10f}, the first direction by {first:.10f}")
    if first is None or abs(first - expected) > 0.02:
        fail(f"turn {first} against the convergences' difference {expected:.6f}")

    na, nb = feature_count(drawing), feature_count(out)
    if na is None or na != nb:
        fail(f"ogrinfo feature count: input {na} output {nb}")
    return finish(failures, f"{os.path.basename(drawing)}: {len(moved)} positions within {worst:.3g} of PROJ, "
                            f"{len(turns)} directions turned by {first:.6f} (convergences {expected:.6f}), "
                            f"{len(failures)} failures")


if __name__ == "__main__":
    sys.exit(check_drawing(check))
