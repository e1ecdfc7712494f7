#!/usr/bin/python3
"""Runs the DXF transformer (with the fake point callback) over one fixture and
reads input and output with two independent readers:

- ezdxf reads the output, its audit finds no error, and every drawing entity's
  points equal the input's moved by the fake's shift (points the fake refuses
  stay as they were); block definitions are unchanged, except the blocks that
  draw model-space dimensions, whose entities move as model space;
- GDAL's ogrinfo reads the output with the feature count of the input.

    check_dxf.py RUNNER FIXTURE.dxf [--output-only]

--output-only is for inputs that ezdxf itself refuses (a Y group before its X
group): the output must still be read and audited, and keep the feature count.

The fake's rules, restated here: a point moves by (DX, DY, DH) unless x or y
lies outside [1000, 1e7) or the whole part of x is 7777. Z and relative
vectors are compared as the rule gives for their own (x, y).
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

# No height shift: ezdxf cannot tell a missing Z group from a zero one.
DX, DY, DH = 100.5, 200.25, 0.0
TOL = 1e-3


def moves(x, y):
    return 1000 <= x < 1e7 and 1000 <= y < 1e7 and math.floor(x) != 7777


def expect(p, also_z=True):
    x, y, z = p[0], p[1], (p[2] if len(p) > 2 else 0.0)
    if not moves(x, y):
        return (x, y, z)
    return (x + DX, y + DY, z + DH if also_z else z)


failures = []


def check_point(what, before, after, also_z=True):
    want = expect(tuple(before), also_z)
    got = tuple(after) + (0.0,) * (3 - len(tuple(after)))
    if any(abs(a - b) > TOL for a, b in zip(want, got)):
        failures.append(f"{what}: input {tuple(before)} expected {want} got {got}")


def check_equal(what, before, after, tol=1e-9):
    if isinstance(before, (int, float)):
        ok = abs(before - after) <= tol
    else:
        ok = before == after
    if not ok:
        failures.append(f"{what}: expected {before!r} got {after!r}")


def angle_equal(what, before, after):
    d = (before - after) % 360.0
    if min(d, 360.0 - d) > 1e-6:
        failures.append(f"{what}: angle expected {before} got {after}")


POINT_ATTRIBS = {
    "LINE": ["start", "end"],
    "POINT": ["location"],
    "TEXT": ["insert", "align_point"],
    "INSERT": ["insert"],
    "CIRCLE": ["center"],
    "ARC": ["center"],
    "ELLIPSE": ["center"],
    "SOLID": ["vtx0", "vtx1", "vtx2", "vtx3"],
    "3DFACE": ["vtx0", "vtx1", "vtx2", "vtx3"],
    "DIMENSION": ["defpoint", "text_midpoint", "defpoint2", "defpoint3", "defpoint4"],
    "VERTEX": ["location"],
    "MTEXT": ["insert"],
}


def compare_entity(i, a, b):
    t = a.dxftype()
    what = f"entity {i} {t}"
    check_equal(what + " type", t, b.dxftype())
    if t != b.dxftype():
        return
    for name in POINT_ATTRIBS.get(t, []):
        if a.dxf.hasattr(name):
            check_point(f"{what}.{name}", a.dxf.get(name), b.dxf.get(name))
    if t in ("CIRCLE", "ARC"):
        check_equal(what + ".radius", a.dxf.radius, b.dxf.radius, TOL)
    if t == "ARC":
        angle_equal(what + ".start_angle", a.dxf.start_angle, b.dxf.start_angle)
        angle_equal(what + ".end_angle", a.dxf.end_angle, b.dxf.end_angle)
    if t == "ELLIPSE":
        # A relative vector: turned by the run's rotation, none with the fake.
        check_point(what + ".major_axis", a.dxf.major_axis, b.dxf.major_axis)
    if t == "LWPOLYLINE":
        pa = list(a.get_points("xy"))
        pb = list(b.get_points("xy"))
        check_equal(what + " vertex count", len(pa), len(pb))
        for k, (p, q) in enumerate(zip(pa, pb)):
            check_point(f"{what} vertex {k}", p, q)
        if a.dxf.hasattr("elevation"):
            first = pa[0] if pa else (0, 0)
            want = a.dxf.elevation + (DH if moves(*first) else 0.0)
            check_equal(what + ".elevation", want, b.dxf.elevation, TOL)
    if t == "HATCH":
        for k, (pa, pb) in enumerate(zip(a.paths, b.paths)):
            if hasattr(pa, "vertices"):
                for m, (p, q) in enumerate(zip(pa.vertices, pb.vertices)):
                    check_point(f"{what} path {k} vertex {m}", p[:2], q[:2])
            for m, (ea, eb) in enumerate(zip(getattr(pa, "edges", []), getattr(pb, "edges", []))):
                for name in ("start", "end", "center"):
                    if hasattr(ea, name):
                        check_point(f"{what} path {k} edge {m}.{name}", getattr(ea, name), getattr(eb, name))
    if t == "POLYLINE":
        for k, (va, vb) in enumerate(zip(a.vertices, b.vertices)):
            check_point(f"{what} vertex {k}", va.dxf.location, vb.dxf.location)


def same_entity(what, a, b):
    """A block entity: every attribute as it was."""
    check_equal(what + " type", a.dxftype(), b.dxftype())
    aa = {k: v for k, v in a.dxf.all_existing_dxf_attribs().items() if k not in ("handle", "owner")}
    bb = {k: v for k, v in b.dxf.all_existing_dxf_attribs().items() if k not in ("handle", "owner")}
    for k in aa:
        va, vb = aa[k], bb.get(k)
        if isinstance(va, (int, float)) and isinstance(vb, (int, float)):
            check_equal(f"{what}.{k}", va, vb, 1e-9)
        elif hasattr(va, "isclose"):
            if vb is None or not va.isclose(vb, abs_tol=1e-9):
                failures.append(f"{what}.{k}: expected {va} got {vb}")
        else:
            check_equal(f"{what}.{k}", va, vb)
    if a.dxftype() == "LWPOLYLINE":
        check_equal(what + " points", list(a.get_points()), list(b.get_points()))


def feature_count(path):
    out = subprocess.run(["ogrinfo", "-ro", "-al", "-so", path], capture_output=True, text=True)
    if out.returncode != 0:
        failures.append(f"ogrinfo failed on {path}: {out.stderr.strip()}")
        return None
    m = re.search(r"Feature Count:\s*(\d+)", out.stdout)
    return int(m.group(1)) if m else None


def compare_documents(din, dout):
    ea, eb = list(din.modelspace()), list(dout.modelspace())
    check_equal("modelspace entity count", len(ea), len(eb))
    for i, (a, b) in enumerate(zip(ea, eb)):
        compare_entity(i, a, b)
    drawn = {e.dxf.geometry for e in ea if e.dxftype() == "DIMENSION" and e.dxf.hasattr("geometry")
             and not e.dxf.get("insert", (0, 0, 0))[0] and not e.dxf.get("insert", (0, 0, 0))[1]}
    for block in din.blocks:
        if block.name.lower().startswith(("*model_space", "*paper_space")):
            continue
        other = dout.blocks.get(block.name)
        if other is None:
            failures.append(f"block {block.name} missing")
            continue
        ba, bb = list(block), list(other)
        check_equal(f"block {block.name} entity count", len(ba), len(bb))
        for i, (a, b) in enumerate(zip(ba, bb)):
            if block.name in drawn:
                compare_entity(f"{block.name} {i}", a, b)
            else:
                same_entity(f"block {block.name} entity {i}", a, b)
        check_equal(f"block {block.name} base", block.block.dxf.base_point, other.block.dxf.base_point)
    return len(ea)


def main():
    runner, fixture = sys.argv[1], sys.argv[2]
    output_only = "--output-only" in sys.argv[3:]
    compared = 0
    with tempfile.TemporaryDirectory() as tmp:
        out = os.path.join(tmp, "out.dxf")
        r = subprocess.run([runner, fixture, out, str(DX), str(DY), str(DH)])
        if r.returncode != 0 or not os.path.exists(out):
            print(f"FAILED: the transformer made no output for {fixture}")
            return 1
        dout = ezdxf.readfile(out)
        for e in dout.audit().errors:
            failures.append(f"audit: {e.message}")
        if not output_only:
            compared = compare_documents(ezdxf.readfile(fixture), dout)
        na, nb = feature_count(fixture), feature_count(out)
        if na is None or na != nb:
            failures.append(f"ogrinfo feature count: input {na} output {nb}")
    return finish(failures, f"{os.path.basename(fixture)}: {compared} entities compared, {len(failures)} failures")


if __name__ == "__main__":
    sys.exit(main())
