#!/usr/bin/python3
"""Runs the view's DXF driver with the real engine (ETRS89 UTM 35 to BGS2005
cadastral, or with --geographic to BGS2005 degrees) over a drawing whose
entities lie in their own coordinate systems (extrusions other than 0, 0, 1)
and checks the output with ezdxf:

- every entity's world points (ezdxf's OCS to world) are within 1 mm of
  PROJ (cct, the pipeline of check_dxf_engine.py) applied to the input's
  world points (in degrees within 1e-8 degree), for ARC (start, end),
  CIRCLE, ELLIPSE (centre), LWPOLYLINE, 2D POLYLINE, TEXT, MTEXT, INSERT,
  SOLID, TRACE and HATCH boundaries;
- each entity keeps its extrusion, and a plane that lies flat keeps its
  world height (the heights are not converted);
- the world direction of every TEXT and INSERT turned as PROJ turns a 10 m
  step along it (to 0.02 degrees), mirrored ones too; in degrees, whose
  plane is not conformal, by PROJ's turn of grid north there;
- the run's log counts as failed only the points expected to fail (none,
  or FAILED: a drawing whose view table aims at a point outside the
  country, such as the active view's target near 0, 0).

    check_dxf_ocs.py RUNNER DRAWING.dxf [FAILED] [--geographic]
"""
import math
import os
import sys

import ezdxf
from ezdxf.math import OCS, Vec3

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from check_dxf_engine import FROM, GEOGRAPHIC, cct, cs2cs, check_drawing, finish  # noqa: E402

TOL = 1e-3
failures = []


def fail(text):
    failures.append(text)


def extrusion(e):
    return Vec3(e.dxf.get("extrusion", (0, 0, 1)) if e.dxf.is_supported("extrusion") else (0, 0, 1))


def world_points(e):
    """The entity's points in the world, in a fixed order."""
    t = e.dxftype()
    dxf = e.dxf
    ocs = OCS(extrusion(e))
    if t == "ARC":
        return [Vec3(e.start_point), Vec3(e.end_point)]
    if t == "CIRCLE":
        return [ocs.to_wcs(dxf.center)]
    if t in ("ELLIPSE", "MTEXT"):
        return [Vec3(dxf.center if t == "ELLIPSE" else dxf.insert)]
    if t == "LWPOLYLINE":
        return [Vec3(p) for p in e.vertices_in_wcs()]
    if t == "POLYLINE":
        if e.is_2d_polyline:
            z = dxf.elevation.z
            return [ocs.to_wcs(Vec3(v.dxf.location.x, v.dxf.location.y, z)) for v in e.vertices]
        return [Vec3(v.dxf.location) for v in e.vertices]
    if t in ("TEXT", "INSERT"):
        return [ocs.to_wcs(dxf.insert)]
    if t in ("SOLID", "TRACE"):
        return [ocs.to_wcs(dxf.get(f"vtx{i}")) for i in range(4)]
    if t == "HATCH":
        z = dxf.elevation.z
        pts = []
        for path in e.paths:
            if hasattr(path, "vertices"):
                pts += [ocs.to_wcs(Vec3(v[0], v[1], z)) for v in path.vertices]
            for edge in getattr(path, "edges", []):
                for name in ("start", "end", "center"):
                    if hasattr(edge, name):
                        p = getattr(edge, name)
                        pts.append(ocs.to_wcs(Vec3(p[0], p[1], z)))
        return pts
    if t == "LINE":
        return [Vec3(dxf.start), Vec3(dxf.end)]
    return []


def world_direction(e):
    """The world direction (degrees) of a TEXT's or INSERT's rotation."""
    if e.dxftype() not in ("TEXT", "INSERT"):
        return None
    ocs = OCS(extrusion(e))
    d = ocs.to_wcs(Vec3.from_deg_angle(e.dxf.get("rotation", 0.0)))
    return math.degrees(math.atan2(d.y, d.x))


def check(drawing, out, log):
    counts = [a for a in sys.argv[3:] if a != "--geographic"]
    expected = int(counts[0]) if counts else 0
    if f"Points failed: {expected}\n" not in log:
        fail("the log counts failed points")
    din, dout = ezdxf.readfile(drawing), ezdxf.readfile(out)
    ea, eb = list(din.modelspace()), list(dout.modelspace())
    if len(ea) != len(eb):
        fail(f"modelspace entity count {len(ea)} -> {len(eb)}")
    pairs, turns = [], []
    for a, b in zip(ea, eb):
        what = f"{a.dxftype()} {a.dxf.handle}"
        pa, pb = world_points(a), world_points(b)
        if len(pa) != len(pb):
            fail(f"{what}: {len(pa)} world points -> {len(pb)}")
            continue
        ext_a, ext_b = extrusion(a), extrusion(b)
        if not ext_a.isclose(ext_b, abs_tol=1e-12):
            fail(f"{what}: extrusion {ext_a} -> {ext_b}")
        flat = abs(abs(ext_a.z) - 1.0) < 1e-12
        for p, q in zip(pa, pb):
            pairs.append((what, p, q))
            if flat and abs(p.z - q.z) > TOL:
                fail(f"{what}: height {p.z} -> {q.z}")
        da, db = world_direction(a), world_direction(b)
        if da is not None:
            p = pa[0]
            if GEOGRAPHIC:
                # The turn of grid north in the longitude-latitude plane.
                (a0, b0), (a1, b1) = cs2cs([(p.x, p.y), (p.x, p.y + 10.0)], FROM,
                                           "+proj=longlat +ellps=GRS80 +no_defs")
                want = da - math.degrees(math.atan2(a1 - a0, b1 - b0))
            else:
                # PROJ's turn of a 10 m step along the direction.
                step = Vec3.from_deg_angle(da) * 10.0
                (x0, y0), (x1, y1) = cct([(p.x, p.y), (p.x + step.x, p.y + step.y)])
                want = math.degrees(math.atan2(y1 - y0, x1 - x0))
            turns.append((what, (db - want + 180.0) % 360.0 - 180.0))
    want = cct([(p.x, p.y) for _, p, _ in pairs])
    worst = 0.0
    tol = 1e-8 if GEOGRAPHIC else TOL
    for (w, p, q), e in zip(pairs, want):
        d = math.hypot(q.x - e[0], q.y - e[1])
        worst = max(worst, d)
        if d > tol:
            fail(f"{w}: ({p.x}, {p.y}) -> ({q.x}, {q.y}), PROJ {e} ({d:.3g} m)")
    for w, t in turns:
        if abs(t) > 0.02:
            fail(f"{w}: direction off PROJ's by {t:.6f} degrees")
    return finish(failures, f"{os.path.basename(drawing)}: {len(pairs)} world points within {worst:.3g} of PROJ, "
                            f"{len(turns)} directions, {len(failures)} failures")


if __name__ == "__main__":
    sys.exit(check_drawing(check))
