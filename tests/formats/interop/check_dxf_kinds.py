#!/usr/bin/python3
"""Runs the DXF transformer (with the fake point callback turning by 30
degrees and scaling by 1.001 about the origin, then shifting) over the
drawings of tests/data/dxf/kinds, one per entity kind, written by ezdxf
(tools/make-dxf-kind-fixtures.py), and reads input and output with ezdxf:

- the output's audit finds no error the input's does not;
- model-space positions are where the fake puts them (those it refuses, or
  that are not positive, stay), directions turned by 30 degrees with their
  length, length vectors and lengths (radii) turned and scaled, angles
  turned (added where the entity had the default), parameters and other
  values as they were; so is extended data (1011 a position, 1012 a length
  vector, 1013 a direction, 1041 a length; 1010, 1040 and 1042 stay);
- a polyface mesh's face records, and ACIS bodies (3DSOLID, REGION), are
  copied as they were;
- paper-space entities are copied.

    check_dxf_kinds.py RUNNER FIXTURE.dxf...
"""
import math
import os
import subprocess
import sys
import tempfile

import ezdxf

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "common"))
from interop_report import finish  # noqa: E402

DX, DY, ROT, SCALE = 100.5, 200.25, 30.0, 1.001
A = math.radians(ROT)
TOL = 1e-3

failures = []


def fail(text):
    failures.append(text)


def moves(x, y):
    return 1000 <= x < 1e7 and 1000 <= y < 1e7 and x > 0 and y > 0


def turn(v, s=1.0):
    x, y = v[0], v[1]
    return (s * (x * math.cos(A) - y * math.sin(A)), s * (x * math.sin(A) + y * math.cos(A)))


def near(what, want, got, tol):
    if any(abs(a - b) > tol for a, b in zip(want, got)):
        fail(f"{what}: expected {tuple(want)} got {tuple(got)}")


def pos(what, a, b):
    want = (a[0], a[1])
    if moves(a[0], a[1]):
        r = turn(a, SCALE)
        want = (r[0] + DX, r[1] + DY)
    near(what, want, b, TOL)


def direction(what, a, b, s=1.0):
    near(what, turn(a, s), b, 1e-9)


def angle(what, a, b, delta):
    d = (b - a - delta + 180.0) % 360.0 - 180.0
    if abs(d) > 1e-9:
        fail(f"{what}: angle {a} -> {b}, expected a turn of {delta}")


def same(what, a, b):
    aa = {k: v for k, v in a.dxf.all_existing_dxf_attribs().items()}
    bb = {k: v for k, v in b.dxf.all_existing_dxf_attribs().items()}
    if set(aa) != set(bb):
        fail(f"{what}: attributes {sorted(set(aa) ^ set(bb))} differ")
    for k, v in aa.items():
        w = bb.get(k)
        if hasattr(v, "isclose"):
            if w is None or not v.isclose(w, abs_tol=1e-9):
                fail(f"{what}.{k}: {v} -> {w}")
        elif v != w:
            fail(f"{what}.{k}: {v!r} -> {w!r}")


def xdata(what, a, b):
    if not a.has_xdata("SURVEY"):
        return
    xa, xb = a.get_xdata("SURVEY"), b.get_xdata("SURVEY")
    if [c for c, _ in xa] != [c for c, _ in xb]:
        fail(f"{what}: extended data {xa} -> {xb}")
        return
    for (code, va), (_, vb) in zip(xa, xb):
        w = f"{what} {code}"
        if code == 1011:
            pos(w, va, vb)
        elif code == 1012:
            direction(w, va, vb, SCALE)
        elif code == 1013:
            direction(w, va, vb)
        elif code == 1041:
            near(w, (SCALE * va,), (vb,), 1e-9)
        elif va != vb:
            fail(f"{w}: {va} -> {vb}")


def compare(i, a, b):
    t = a.dxftype()
    what = f"entity {i} {t}"
    if t != b.dxftype():
        fail(f"{what}: became {b.dxftype()}")
        return
    if a.dxf.get("paperspace", 0) or t in ("3DSOLID", "REGION", "POLYLINE"):
        same(what, a, b)
        return
    xdata(what, a, b)
    da, db = a.dxf, b.dxf
    if t in ("CIRCLE", "ARC"):
        pos(what + ".center", da.center, db.center)
        near(what + ".radius", (SCALE * da.radius,), (db.radius,), 1e-9)
        if t == "ARC":
            for k in ("start_angle", "end_angle"):
                angle(f"{what}.{k}", da.get(k), db.get(k), 0.0)
    elif t == "VERTEX":
        if da.flags & 128 and not da.flags & 64:
            same(what, a, b)
        else:
            pos(what + ".location", da.location, db.location)
    elif t in ("TEXT", "ATTRIB", "INSERT"):
        pos(what + ".insert", da.insert, db.insert)
        angle(what + ".rotation", da.get("rotation", 0.0), db.get("rotation", 0.0), ROT)
        if not db.hasattr("rotation"):
            fail(what + ": no rotation group")
    elif t == "MTEXT":
        pos(what + ".insert", da.insert, db.insert)
        if da.hasattr("text_direction"):
            direction(what + ".text_direction", da.text_direction, db.text_direction)
        else:
            angle(what + ".rotation", da.get("rotation", 0.0), db.get("rotation", 0.0), ROT)
    elif t == "ELLIPSE":
        pos(what + ".center", da.center, db.center)
        direction(what + ".major_axis", da.major_axis, db.major_axis, SCALE)
        for k in ("ratio", "start_param", "end_param"):
            angle(f"{what}.{k}", da.get(k), db.get(k), 0.0)
    elif t == "SPLINE":
        for k, (p, q) in enumerate(zip(a.control_points, b.control_points)):
            pos(f"{what} control {k}", p, q)
        for k, (p, q) in enumerate(zip(a.fit_points, b.fit_points)):
            pos(f"{what} fit {k}", p, q)
        for k in ("start_tangent", "end_tangent"):
            if da.hasattr(k):
                direction(f"{what}.{k}", da.get(k), db.get(k))
    elif t in ("XLINE", "RAY"):
        pos(what + ".start", da.start, db.start)
        direction(what + ".unit_vector", da.unit_vector, db.unit_vector)
    elif t == "WIPEOUT":
        pos(what + ".insert", da.insert, db.insert)
        direction(what + ".u_pixel", da.u_pixel, db.u_pixel, SCALE)
        direction(what + ".v_pixel", da.v_pixel, db.v_pixel, SCALE)
        near(what + " boundary", [c for p in a.boundary_path for c in p], [c for p in b.boundary_path for c in p], 1e-9)
    elif t == "MLINE":
        pos(what + ".start_location", da.start_location, db.start_location)
        for k, (p, q) in enumerate(zip(a.vertices, b.vertices)):
            pos(f"{what} vertex {k}", p.location, q.location)
            direction(f"{what} vertex {k} line", p.line_direction, q.line_direction)
            direction(f"{what} vertex {k} miter", p.miter_direction, q.miter_direction)
    elif t == "DIMENSION":
        for k in ("defpoint", "text_midpoint", "defpoint2", "defpoint3", "defpoint4", "defpoint5"):
            if da.hasattr(k):
                pos(f"{what}.{k}", da.get(k), db.get(k))
        angle(what + ".angle", da.get("angle", 0.0), db.get("angle", 0.0), ROT)
    elif t == "LEADER":
        for k, (p, q) in enumerate(zip(a.vertices, b.vertices)):
            pos(f"{what} vertex {k}", p, q)
        if da.hasattr("horizontal_direction"):
            direction(what + ".horizontal_direction", da.horizontal_direction, db.horizontal_direction)
    elif t == "MESH":
        for k, (p, q) in enumerate(zip(a.vertices, b.vertices)):
            pos(f"{what} vertex {k}", p, q)
    elif t == "MULTILEADER":
        ca, cb = a.context, b.context
        pos(what + " base", ca.base_point, cb.base_point)
        pos(what + " plane origin", ca.plane_origin, cb.plane_origin)
        direction(what + " plane x", ca.plane_x_axis, cb.plane_x_axis)
        direction(what + " plane y", ca.plane_y_axis, cb.plane_y_axis)
        pos(what + " text", ca.mtext.insert, cb.mtext.insert)
        direction(what + " text direction", ca.mtext.text_direction, cb.mtext.text_direction)
        angle(what + " text rotation", math.degrees(ca.mtext.rotation), math.degrees(cb.mtext.rotation), ROT)
        for k, (la, lb) in enumerate(zip(ca.leaders, cb.leaders)):
            pos(f"{what} leader {k}", la.last_leader_point, lb.last_leader_point)
            direction(f"{what} leader {k} dogleg", la.dogleg_vector, lb.dogleg_vector)
            for m, (p, q) in enumerate(zip(la.lines, lb.lines)):
                for n, (u, v) in enumerate(zip(p.vertices, q.vertices)):
                    pos(f"{what} leader {k} line {m} vertex {n}", u, v)
    elif t == "HATCH":
        for k, (pa, pb) in enumerate(zip(a.paths, b.paths)):
            if hasattr(pa, "vertices"):
                for m, (p, q) in enumerate(zip(pa.vertices, pb.vertices)):
                    pos(f"{what} path {k} vertex {m}", p, q)
                    angle(f"{what} path {k} bulge {m}", p[2] if len(p) > 2 else 0, q[2] if len(q) > 2 else 0, 0)
            for m, (ea, eb) in enumerate(zip(getattr(pa, "edges", []), getattr(pb, "edges", []))):
                w = f"{what} path {k} edge {m} {type(ea).__name__}"
                for name in ("start", "end", "center"):
                    if hasattr(ea, name):
                        pos(f"{w}.{name}", getattr(ea, name), getattr(eb, name))
                if type(ea).__name__ == "ArcEdge":
                    angle(w + ".start_angle", ea.start_angle, eb.start_angle, ROT)
                    angle(w + ".end_angle", ea.end_angle, eb.end_angle, ROT)
                    near(w + ".radius", (SCALE * ea.radius,), (eb.radius,), 1e-9)
                if type(ea).__name__ == "EllipseEdge":
                    direction(w + ".major_axis", ea.major_axis, eb.major_axis, SCALE)
                    angle(w + ".start_angle", ea.start_angle, eb.start_angle, 0)
                    angle(w + ".end_angle", ea.end_angle, eb.end_angle, 0)
        for k, (p, q) in enumerate(zip(a.seeds, b.seeds)):
            pos(f"{what} seed {k}", p, q)
    else:
        fail(f"{what}: no rule in this check")


def main():
    runner = sys.argv[1]
    total = 0
    with tempfile.TemporaryDirectory() as tmp:
        for fixture in sys.argv[2:]:
            out = os.path.join(tmp, os.path.basename(fixture))
            r = subprocess.run([runner, fixture, out, str(DX), str(DY), "0", str(ROT), str(SCALE)])
            if r.returncode != 0:
                fail(f"{fixture}: no output")
                continue
            din, dout = ezdxf.readfile(fixture), ezdxf.readfile(out)
            # Errors the input has too (a block these small drawings lack)
            # are not the transformer's.
            known = {e.message for e in ezdxf.readfile(fixture).audit().errors}
            for e in ezdxf.readfile(out).audit().errors:
                if e.message not in known:
                    fail(f"{fixture}: audit: {e.message}")
            ea = [e for e in din.entities if e.dxftype() != "SEQEND"]
            eb = [e for e in dout.entities if e.dxftype() != "SEQEND"]
            if len(ea) != len(eb):
                fail(f"{fixture}: {len(ea)} entities -> {len(eb)}")
            n = len(failures)
            for i, (a, b) in enumerate(zip(ea, eb)):
                compare(i, a, b)
            for k in range(n, len(failures)):
                failures[k] = f"{os.path.basename(fixture)}: {failures[k]}"
            total += len(ea)
    return finish(failures, f"{total} entities in {len(sys.argv) - 2} drawings compared, {len(failures)} failures")


if __name__ == "__main__":
    sys.exit(main())
