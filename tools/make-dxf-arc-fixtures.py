#!/usr/bin/python3
"""Writes the drawings of tests/data/dxf/arcs/, written by ezdxf (R2000)
around E 450000 N 4720000 (ETRS89 UTM zone 35):

- arcs.dxf: arcs whose transformed points stray from a circle or not: one
  across 0 degrees (300 to 45, radius 20 m), the 927 m arc of a door, a
  half arc of 5 m and one of half a millimetre, beside a LINE;
- stale-extents.dxf: a TEXT at 30 degrees, an INSERT at the default angle
  and a LINE, whose header's $EXTMIN and $EXTMAX are those of another
  drawing, some 200 km to the west-south-west (stale extents, as a drawing
  keeps them after its content was moved);
- sizes.dxf: lengths some 20 km from the drawing's first point (a LINE):
  CIRCLEs of 500 m and 2.5 m, an ARC of a full turn (300 m), an ELLIPSE
  with a 500 m axis, a HATCH with a 400 m circular edge and an elliptic
  edge, and extended data on the first circle (a world position 1011, a
  displacement 1012, a direction 1013, a distance 1041).

Run from the repository's root:

    /usr/bin/python3 tools/make-dxf-arc-fixtures.py
"""
import os

import ezdxf

OUT = "tests/data/dxf/arcs"


def save(doc, name, lo, hi):
    """Saves the drawing with the given extents: ezdxf resets them to unset
    when it saves, so they are written into its text afterwards."""
    os.makedirs(OUT, exist_ok=True)
    path = os.path.join(OUT, name)
    doc.saveas(path)
    with open(path, encoding="utf-8", newline="") as f:
        text = f.read()
    for var, (x, y), unset in (("$EXTMIN", lo, "1e+20"), ("$EXTMAX", hi, "-1e+20")):
        old = f"{var}\n 10\n{unset}\n 20\n{unset}\n 30\n{unset}\n"
        assert text.count(old) == 1, var
        text = text.replace(old, f"{var}\n 10\n{x!r}\n 20\n{y!r}\n 30\n0.0\n")
    with open(path, "w", encoding="utf-8", newline="") as f:
        f.write(text)


def arcs():
    doc = ezdxf.new("R2000")
    msp = doc.modelspace()
    msp.add_line((449990, 4719990), (450040, 4720040))
    msp.add_arc((450000, 4720000), 20, 300, 45)
    msp.add_arc((450100, 4719100), 927, 0, 90)
    msp.add_arc((450030, 4720010), 5, 90, 270)
    msp.add_arc((450040, 4720020), 0.0005, 10, 200)
    save(doc, "arcs.dxf", (449980.0, 4719080.0), (451030.0, 4720030.0))


def stale_extents():
    doc = ezdxf.new("R2000")
    block = doc.blocks.new("MARK")
    block.add_line((-1, 0), (1, 0))
    msp = doc.modelspace()
    msp.add_line((450000, 4720000), (450050, 4720020))
    msp.add_text("stale", dxfattribs=dict(insert=(450010, 4720010), rotation=30, height=2))
    msp.add_blockref("MARK", (450020, 4720005))
    save(doc, "stale-extents.dxf", (250000.0, 4650000.0), (250100.0, 4650100.0))


def sizes():
    doc = ezdxf.new("R2000")
    doc.appids.new("SURVEY")
    msp = doc.modelspace()
    msp.add_line((450000, 4720000), (450050, 4720020))
    circle = msp.add_circle((430000, 4700000), 500)
    circle.set_xdata("SURVEY", [(1011, (430100, 4700100, 0)), (1012, (3, 4, 0)), (1013, (0.6, 0.8, 0)),
                                (1041, 2.0)])
    msp.add_circle((470000, 4740000), 500)
    msp.add_circle((450010, 4720005), 2.5)
    msp.add_arc((465000, 4705000), 300, 0, 360)
    msp.add_ellipse((435000, 4735000), major_axis=(500, 200), ratio=0.4)
    hatch = msp.add_hatch()
    hatch.paths.add_edge_path().add_arc((440000, 4710000), radius=400, start_angle=0, end_angle=360)
    hatch.paths.add_edge_path().add_ellipse((460000, 4730000), major_axis=(0, 300), ratio=0.5)
    save(doc, "sizes.dxf", (429500.0, 4699500.0), (470500.0, 4740500.0))


arcs()
stale_extents()
sizes()
