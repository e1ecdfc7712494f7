#!/usr/bin/python3
"""Writes tests/data/dxf/kinds/*.dxf: one small drawing per entity kind,
each entity written by ezdxf (R2018) into a file of a header ($ACADVER) and
an ENTITIES section, placed where the tests' fake point callback moves
points (X 1000..1e7, Y 1000..1e7). Run from the repository's root:

    /usr/bin/python3 tools/make-dxf-kind-fixtures.py
"""
import io
import os

import ezdxf
from ezdxf.lldxf.tagwriter import TagWriter
from ezdxf.math import Vec2

OUT = "tests/data/dxf/kinds"
VERSION = "AC1032"


def write(name, entities):
    s = io.StringIO()
    tw = TagWriter(s, dxfversion=VERSION)
    tw.write_str(f"  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\n{VERSION}\n  0\nENDSEC\n"
                 "  0\nSECTION\n  2\nENTITIES\n")
    for e in entities:
        e.export_dxf(tw)
    tw.write_str("  0\nENDSEC\n  0\nEOF\n")
    text = s.getvalue()
    assert len(text) < 4096, (name, len(text))
    with open(os.path.join(OUT, name + ".dxf"), "w", newline="\r\n") as f:
        f.write(text)


def main():
    os.makedirs(OUT, exist_ok=True)
    doc = ezdxf.new("R2018")
    msp = doc.modelspace()
    paper = doc.layout("Layout1")
    block = doc.blocks.new("MARK")
    block.add_circle((0, 0), 1)
    block.add_attdef("TAG", (0, 1), dxfattribs={"height": 0.5})

    write("ellipse", [msp.add_ellipse((5100, 6100), major_axis=(20, 10), ratio=0.5, start_param=0.5,
                                      end_param=2.5)])
    write("spline", [msp.add_open_spline([(5000, 6000), (5010, 6005), (5020, 6000), (5030, 6010)])])
    sp = msp.add_spline(fit_points=[(5000, 6000), (5010, 6005), (5020, 6000)])
    sp.dxf.start_tangent = (1, 0, 0)
    sp.dxf.end_tangent = (0, 1, 0)
    write("spline-fit", [sp])
    write("xline-ray", [msp.add_xline((5000, 6000), (0.7071067811865476, 0.7071067811865476)),
                        msp.add_ray((5000, 6000), (1, 0))])
    write("wipeout", [msp.add_wipeout([(5000, 6000), (5010, 6000), (5010, 6010), (5000, 6010)])])
    write("mline", [msp.add_mline([(5000, 6000), (5010, 6000), (5010, 6010)])])
    m1 = msp.add_mtext("direction", dxfattribs={"insert": (5000, 6000), "char_height": 2.5})
    m1.dxf.text_direction = (0.8, 0.6, 0)
    m2 = msp.add_mtext("angle", dxfattribs={"insert": (5010, 6010), "char_height": 2.5, "rotation": 20})
    m3 = msp.add_mtext("default", dxfattribs={"insert": (5020, 6020), "char_height": 2.5})
    write("mtext", [m1, m2, m3])
    write("text", [msp.add_text("default", dxfattribs={"insert": (5000, 6000), "height": 2.5}),
                   msp.add_text("turned", dxfattribs={"insert": (5010, 6010), "height": 2.5, "rotation": 30})])
    ref = msp.add_blockref("MARK", (5000, 6000))
    ref.add_attrib("TAG", "7", (5000, 6001))
    ref2 = msp.add_blockref("MARK", (5010, 6010), dxfattribs={"rotation": 45})
    ref2.add_attrib("TAG", "8", (5010, 6011), dxfattribs={"rotation": 45})
    write("insert-attrib", [ref] + list(ref.attribs) + [ref.seqend, ref2] + list(ref2.attribs) + [ref2.seqend])
    dim = msp.add_linear_dim(base=(5000, 6010), p1=(5000, 6000), p2=(5020, 6000), angle=30)
    dim.render()
    write("dimension", [dim.dimension])
    write("leader", [msp.add_leader([(5000, 6000), (5010, 6010), (5020, 6010)])])
    mesh = msp.add_mesh()
    with mesh.edit_data() as data:
        data.vertices = [(5000, 6000, 0), (5010, 6000, 0), (5010, 6010, 1)]
        data.faces = [(0, 1, 2)]
    write("mesh", [mesh])
    ml = msp.add_multileader_mtext("Standard")
    ml.set_content("note", char_height=2.5)
    ml.add_leader_line(ezdxf.render.mleader.ConnectionSide.left, [(4990, 5990)])
    ml.build(Vec2(5000, 6000))
    write("multileader", [ml.multileader])
    hatch = msp.add_hatch(color=1)
    hatch.paths.add_polyline_path([(5000, 6000), (5010, 6000), (5010, 6010)], is_closed=True)
    edges = hatch.paths.add_edge_path()
    edges.add_line((5020, 6000), (5030, 6000))
    edges.add_arc((5030, 6005), radius=5, start_angle=270, end_angle=90, ccw=True)
    edges.add_arc((5025, 6010), radius=5, start_angle=0, end_angle=180, ccw=False)
    edges.add_ellipse((5020, 6005), major_axis=(0, 5), ratio=0.5, start_angle=90, end_angle=270)
    hatch.set_seed_points([(5005, 6002)])
    write("hatch", [hatch])
    write("paper", [paper.add_mtext("sheet", dxfattribs={"insert": (200, 100), "char_height": 2.5}),
                    paper.add_text("sheet", dxfattribs={"insert": (210, 110), "height": 2.5}),
                    paper.add_line((10, 10), (400, 280)),
                    paper.add_arc((100, 100), radius=20, start_angle=0, end_angle=90)])
    doc.appids.new("SURVEY")
    circle = msp.add_circle((5100, 6100), 20)
    circle.set_xdata("SURVEY", [(1010, (1, 2, 0)), (1011, (5110, 6110, 0)), (1012, (3, 4, 0)),
                                (1013, (0.6, 0.8, 0)), (1040, 2.0), (1041, 2.0), (1042, 2.0)])
    write("circle", [circle, msp.add_arc((5200, 6200), 30, 0, 360)])
    face = msp.add_polyface()
    face.append_face([(5000, 6000, 1), (5010, 6000, 2), (5010, 6010, 3)])
    face.append_face([(5000, 6000, 1), (5010, 6010, 3), (5000, 6010, 4)])
    face.optimize()
    write("polyface", [face] + list(face.vertices) + [face.seqend])
    solid = msp.add_3dsolid()
    solid.sat = ["400 0 1 0", "body $-1 -1 $-1 $1 $-1 $-1 #", "End-of-ACIS-data"]
    region = msp.add_region()
    region.sat = ["400 0 1 0", "body $-1 -1 $-1 $1 $-1 $-1 #", "End-of-ACIS-data"]
    write("acis", [solid, region])


if __name__ == "__main__":
    main()
