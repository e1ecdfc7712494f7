#!/usr/bin/python3
"""Writes the drawings of tests/data/dxf/arcs/, written by ezdxf (R2000)
around E 450000 N 4720000 (ETRS89 UTM zone 35):

- arcs.dxf: arcs whose transformed points stray from a circle or not: one
  across 0 degrees (300 to 45, radius 20 m), the 927 m arc of a door, a
  half arc of 5 m and one of half a millimetre, beside a LINE;
- stale-extents.dxf: a TEXT at 30 degrees, an INSERT at the default angle
  and a LINE, whose header's $EXTMIN and $EXTMAX are those of another
  drawing, some 200 km to the west-south-west (stale extents, as a drawing
  keeps them after its content was moved).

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


arcs()
stale_extents()
