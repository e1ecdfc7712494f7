#!/usr/bin/python3
"""Writes tests/data/dxf/ocs/*.dxf: drawings whose entities lie in their own
coordinate system (an extrusion other than 0, 0, 1), written by ezdxf (R2000)
around E 450000 N 4720000 (ETRS89 UTM zone 35), as a CAD program leaves them:

- mirrored.dxf: extrusion 0, 0, -1 (mirrored in plan): ARC, CIRCLE, ELLIPSE,
  LWPOLYLINE, 2D POLYLINE, TEXT, MTEXT, INSERT, SOLID, TRACE and HATCH, at a
  height of 100 m, beside a LINE in world coordinates;
- tilted.dxf: an extrusion tilted by about 19 degrees (that of the real
  POLI-ALL210 drawing): LWPOLYLINE, CIRCLE, ARC and TEXT whose world points
  lie near the others.

Run from the repository's root:

    /usr/bin/python3 tools/make-dxf-ocs-fixtures.py
"""
import os

import ezdxf
from ezdxf.math import OCS, Vec3

OUT = "tests/data/dxf/ocs"
MIRROR = (0, 0, -1)
TILT = Vec3(0.0207461631753607, 0.3239633267477399, 0.9458421430852183).normalize()


def new_doc():
    doc = ezdxf.new("R2000")
    block = doc.blocks.new("MARK")
    block.add_circle((0, 0), 1)
    block.add_line((-1, 0), (1, 0))
    return doc


def save(doc, name, lo, hi):
    doc.header["$EXTMIN"] = (lo[0], lo[1], 0)
    doc.header["$EXTMAX"] = (hi[0], hi[1], 100)
    os.makedirs(OUT, exist_ok=True)
    doc.saveas(os.path.join(OUT, name))


def mirrored():
    doc = new_doc()
    msp = doc.modelspace()
    m = {"extrusion": MIRROR}
    # OCS of 0, 0, -1: x = -X, y = Y, z = -Z.
    msp.add_line((449990, 4719990, 0), (450040, 4720040, 0))
    msp.add_arc((-450010, 4720020, -100), 5, 10, 100, dxfattribs=m)
    msp.add_circle((-450020, 4720000, -100), 3, dxfattribs=m)
    msp.add_ellipse((450030, 4720010, 100), major_axis=(6, 2, 0), ratio=0.5, start_param=0.5, end_param=2.5,
                    dxfattribs=m)
    lw = msp.add_lwpolyline([(-450000, 4720030, 0, 0, 0), (-450010, 4720035, 0, 0, 0.5), (-450020, 4720030)],
                            format="xyseb", dxfattribs=dict(m, elevation=-100))
    lw.dxf.const_width = 0
    msp.add_polyline2d([(-450030, 4720030), (-450035, 4720040), (-450040, 4720030)],
                       dxfattribs=dict(m, elevation=(0, 0, -100)))
    msp.add_text("mirrored", dxfattribs=dict(m, insert=(-450005, 4719990, -100), rotation=30, height=2))
    mt = msp.add_mtext("mtext", dxfattribs=dict(m, insert=(450015, 4719990, 100), char_height=2))
    mt.dxf.text_direction = (0.8, 0.6, 0)
    msp.add_blockref("MARK", (-450025, 4719985, -100), dxfattribs=dict(m, rotation=15))
    msp.add_solid([(-450000, 4719980, -100), (-450004, 4719980, -100), (-450000, 4719984, -100),
                   (-450004, 4719984, -100)], dxfattribs=m)
    msp.add_trace([(-450010, 4719980, -100), (-450014, 4719980, -100), (-450010, 4719984, -100),
                   (-450014, 4719984, -100)], dxfattribs=m)
    hatch = msp.add_hatch(dxfattribs=dict(m, elevation=(0, 0, -100)))
    hatch.paths.add_polyline_path([(-450030, 4719980), (-450036, 4719980), (-450036, 4719986)], is_closed=True)
    edges = hatch.paths.add_edge_path()
    edges.add_line((-450040, 4719980), (-450046, 4719980))
    edges.add_arc((-450043, 4719980), 3, 0, 180, ccw=True)
    save(doc, "mirrored.dxf", (449990, 4719975), (450050, 4720045))


def tilted():
    doc = new_doc()
    msp = doc.modelspace()
    ocs = OCS(TILT)
    # The plane through the world point E 450000 N 4720000 H 100.
    elevation = ocs.from_wcs(Vec3(450000, 4720000, 100)).z

    def o(x, y):
        p = ocs.from_wcs(Vec3(x, y, 100))
        return (p.x, p.y)

    t = {"extrusion": TILT}
    msp.add_line((449990, 4719990, 100), (450030, 4720030, 100))
    msp.add_lwpolyline([o(450000, 4720000), o(450010, 4720005), o(450020, 4720000)], format="xy",
                       dxfattribs=dict(t, elevation=elevation))
    cx, cy = o(450010, 4720020)
    msp.add_circle((cx, cy, elevation), 4, dxfattribs=t)
    ax, ay = o(450020, 4720020)
    msp.add_arc((ax, ay, elevation), 5, 20, 160, dxfattribs=t)
    tx, ty = o(450005, 4719995)
    msp.add_text("tilted", dxfattribs=dict(t, insert=(tx, ty, elevation), rotation=10, height=2))
    save(doc, "tilted.dxf", (449985, 4719985), (450030, 4720030))


def main():
    mirrored()
    tilted()


if __name__ == "__main__":
    main()
