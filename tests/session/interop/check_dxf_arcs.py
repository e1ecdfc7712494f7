#!/usr/bin/python3
"""Runs the view's DXF driver with the real engine (ETRS89 UTM 35 to BGS2005
cadastral, or with --geographic to BGS2005 degrees) over a drawing of arcs
and checks each output ARC with ezdxf against PROJ (cct, the pipeline of
check_dxf_engine.py) applied to points of the input arc's own sweep:

- its start and end points are PROJ's start and end (1 mm, in degrees
  1e-8 degree);
- PROJ's image of the middle of the input's sweep (across 0 degrees too)
  lies on the output arc: on its circle and inside its sweep;
- the output arc is named in the row log ("ARC, handle H: no circle ...")
  exactly when PROJ's images of the quarter and three-quarter points of the
  sweep stray from its circle by more than 1 mm on the ground (a degree
  taken as 111320 m), and the log's count of such arcs is their number.

    check_dxf_arcs.py RUNNER DRAWING.dxf [--geographic]
"""
import math
import os
import re
import sys

import ezdxf

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from check_dxf_engine import GEOGRAPHIC, cct, check_drawing, finish  # noqa: E402

# Ground metres of one unit of the output.
UNIT = 111320.0 if GEOGRAPHIC else 1.0
TOL = 1e-3
failures = []


def fail(text):
    failures.append(text)


def on_arc(c, r, start, end, p):
    """Distance (output units) of p from the circle, and whether its angle
    lies in the sweep from start to end."""
    d = abs(math.hypot(p[0] - c[0], p[1] - c[1]) - r)
    a = math.degrees(math.atan2(p[1] - c[1], p[0] - c[0]))
    sweep = (end - start) % 360.0 or 360.0
    inside = (a - start) % 360.0 <= sweep + 1e-9
    return d, inside


def check(drawing, out, log):
    ain = [e for e in ezdxf.readfile(drawing).modelspace() if e.dxftype() == "ARC"]
    aout = [e for e in ezdxf.readfile(out).modelspace() if e.dxftype() == "ARC"]
    if len(ain) != len(aout):
        fail(f"{len(ain)} arcs -> {len(aout)}")
    strays = 0
    worst = 0.0
    for a, b in zip(ain, aout):
        what = f"ARC {a.dxf.handle}"
        c, rad = a.dxf.center, a.dxf.radius
        start, end = a.dxf.start_angle, a.dxf.end_angle
        sweep = (end - start) % 360.0 or 360.0
        fractions = (0.0, 0.25, 0.5, 0.75, 1.0)
        pts = []
        for f in fractions:
            t = math.radians(start + f * sweep)
            pts.append((c.x + rad * math.cos(t), c.y + rad * math.sin(t)))
        want = cct(pts)
        oc, orad = b.dxf.center, b.dxf.radius
        for name, got, exp in (("start", b.start_point, want[0]), ("end", b.end_point, want[4])):
            d = math.hypot(got.x - exp[0], got.y - exp[1]) * UNIT
            worst = max(worst, d)
            if d > TOL:
                fail(f"{what}: {name} {tuple(got)[:2]}, PROJ {exp} ({d:.3g} m)")
        d, inside = on_arc(oc, orad, b.dxf.start_angle, b.dxf.end_angle, want[2])
        if d * UNIT > TOL or not inside:
            fail(f"{what}: PROJ's middle {want[2]} is {d * UNIT:.3g} m off the output arc (inside: {inside})")
        stray = max(on_arc(oc, orad, b.dxf.start_angle, b.dxf.end_angle, want[i])[0] for i in (1, 3)) * UNIT
        # Clear of the tolerance on either side: the program's quarter
        # points and PROJ's differ by far less than this margin.
        named = f"ARC, handle {a.dxf.handle}: no circle" in log
        if stray > 2 * TOL:
            strays += 1
            if not named:
                fail(f"{what}: strays {stray:.3g} m from its circle, not named in the row log")
        elif stray < TOL / 2 and named:
            fail(f"{what}: strays {stray:.3g} m only, named in the row log")
        print(f"{what}: radius {rad} m, quarter points {stray:.3g} m off the circle, named: {named}")
    m = re.search(r"Arcs that are no circles after the transformation \(rebuilt through three points\): (\d+)",
                  log)
    counted = int(m.group(1)) if m else 0
    if counted != strays:
        fail(f"the row log counts {counted} arcs that are no circles, PROJ {strays}")
    if "Points failed: 0" not in log:
        fail("the log counts failed points")
    return finish(failures, f"{os.path.basename(drawing)}: {len(aout)} arcs, ends within {worst:.3g} m of PROJ, "
                            f"{strays} no circles, {len(failures)} failures")


if __name__ == "__main__":
    sys.exit(check_drawing(check))
