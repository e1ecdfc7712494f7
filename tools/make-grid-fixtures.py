#!/usr/bin/env python3
"""Writes the small geoid grid files of tests/data/heightgrid/.

Every sound grid holds the values of a known plane at its cell centres, so
bilinear interpolation (and extrapolation) reproduces the plane exactly; the
tests restate each plane. The broken files each carry one fault.

    python3 tools/make-grid-fixtures.py [OUTPUT_FOLDER]
"""
import os
import struct
import sys

OUT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
    os.path.dirname(os.path.abspath(__file__)), "..", "tests", "data", "heightgrid")


def centres(west, south, rows, cols, dx, dy):
    """Cell centres row by row from the north, west to east."""
    for i in range(rows):
        for j in range(cols):
            yield i, j, west + (j + 0.5) * dx, south + (rows - i - 0.5) * dy


def cells(fmt, values):
    return b"".join(struct.pack("<" + fmt, v) for v in values)


def utm_plane(x, y):
    return 40 + (x - 300000) / 1000 - (y - 4600000) / 2000


def header0(magic, west, south, rows, cols, size):
    h = magic.ljust(12, b"\0") + struct.pack("<i", 7) + struct.pack("<ddiii", west, south, rows, cols, size)
    assert len(h) == 44
    return h


def header1(lead, west, south, rows, cols, size):
    lead = bytearray(lead.ljust(16, b"\0"))
    lead[12] = 26
    h = bytes(lead) + struct.pack("<i", 0) + struct.pack("<ddiii", west, south, rows, cols, size)
    assert len(h) == 48
    return h


def header2(west, south, rows, cols, dx, dy, ctype, celltype, nodata, code):
    h = struct.pack("<h", 1029) + b"format 2 test grid".ljust(46, b"\0") + b"\0" * 4
    h += struct.pack("<i", 0) + struct.pack("<ddiidd", west, south, rows, cols, dx, dy)
    h += struct.pack("<iiidi", ctype, 0, celltype, nodata, code) + b"\0\0"
    assert len(h) == 122
    return h


def header3(west, south, rows, cols, dx, dy, system, ctype, zw, zone, celltype, nodata, code):
    h = struct.pack("<h", 1030) + b"format 3 test grid".ljust(46, b"\0") + b"\0" * 4
    h += struct.pack("<i", 0) + struct.pack("<ddiidd", west, south, rows, cols, dx, dy)
    h += struct.pack("<iiiiiidi", system, ctype, zw, zone, 0, celltype, nodata, code) + b"\0\0"
    assert len(h) == 134
    return h


def utm_cells(west=300000, south=4600000, rows=3, cols=4, size=1000):
    """utm_plane moved to the grid's west edge."""
    return cells("f", [utm_plane(x - west + 300000, y) for _, _, x, y in centres(west, south, rows, cols, size, size)])


def write(name, data):
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(data)


def main():
    os.makedirs(OUT, exist_ok=True)

    # Format 0: ETRS89 UTM 35, 3 x 4 cells of 1 km, plane utm_plane.
    write("fmt0.grd", header0(b"VBQ5", 300000, 4600000, 3, 4, 1000) + utm_cells())
    write("fmt0-mil.grd", header0(b"Mil", 300000, 4600000, 3, 4, 1000) + utm_cells())
    # One no-data cell (row 1 from the north, column 2).
    vals = [utm_plane(x, y) if (i, j) != (1, 2) else -9999
            for i, j, x, y in centres(300000, 4600000, 3, 4, 1000, 1000)]
    write("nodata.grd", header0(b"VBQ", 300000, 4600000, 3, 4, 1000) + cells("f", vals))
    # A single row: too small for any window.
    write("narrow.grd", header0(b"VBQ", 300000, 4600000, 1, 4, 1000) + utm_cells(rows=1))

    # Format 1: the system follows from the edges.
    write("fmt1.grd", header1(b"", 300000, 4600000, 3, 4, 1000) + utm_cells())
    write("fmt1-4283.grd", header1(b"", 8300000, 4600000, 3, 4, 1000) +
          utm_cells(west=8300000))
    write("fmt1-nosys.grd", header1(b"", 1000000, 4600000, 3, 4, 1000) +
          utm_cells(west=1000000))
    # Starts like format 0, but byte 12 holds 26: format 1.
    write("vbq-byte12.grd", header1(b"VBQ", 300000, 4600000, 3, 4, 1000) + utm_cells())
    write("cellsize-100001.grd", header1(b"", 300000, 4600000, 3, 4, 100001) + utm_cells())

    # Format 2, UTM positions (type 0), int32 cells of the plane
    # 100 + 2 (x - 300000) / 1000 - 4 (y - 4600000) / 1000; no-data -32768; code 2.
    ivals = [round(100 + 2 * (x - 300000) / 1000 - 4 * (y - 4600000) / 1000)
             for _, _, x, y in centres(300000, 4600000, 3, 4, 1000, 1000)]
    write("fmt2-utm.grd", header2(300000, 4600000, 3, 4, 1000, 1000, 0, 0, -32768, 2) + cells("i", ivals))
    # Format 2, geographic positions (type 1), 4 x 5 cells of 0.5 x 0.25 degree
    # from 22E 41N, doubles of the plane 35 + 2 (lon - 22) + 4 (lat - 41); code -3.
    gvals = [35 + 2 * (x - 22) + 4 * (y - 41) for _, _, x, y in centres(22, 41, 4, 5, 0.5, 0.25)]
    write("fmt2-geo.grd", header2(22, 41, 4, 5, 0.5, 0.25, 1, 2, -32768, -3) + cells("d", gvals))
    write("coordtype7.grd", header2(22, 41, 4, 5, 0.5, 0.25, 7, 2, -32768, -3) + cells("d", gvals))
    write("zero-spacing.grd", header2(22, 41, 4, 5, 0.0, 0.25, 1, 2, -32768, -3) + cells("d", gvals))

    # Format 3: BGS2005 UTM 35, 3 x 3 cells of 2 km x 1 km from 400000 4700000,
    # floats of the plane 10 + (x - 400000) / 2000 + (y - 4700000) / 4000; code 3.
    fvals = [10 + (x - 400000) / 2000 + (y - 4700000) / 4000
             for _, _, x, y in centres(400000, 4700000, 3, 3, 2000, 1000)]
    h3 = header3(400000, 4700000, 3, 3, 2000, 1000, 8, 3, 1, 35, 1, -9999, 3)
    write("fmt3.grd", h3 + cells("f", fvals))
    write("truncated.grd", h3 + cells("f", fvals[:5]))
    write("bad-celltype.grd", header3(400000, 4700000, 3, 3, 2000, 1000, 8, 3, 1, 35, 5, -9999, 3) +
          cells("f", fvals))
    write("zero-rows.grd", header3(400000, 4700000, 0, 3, 2000, 1000, 8, 3, 1, 35, 1, -9999, 3) +
          cells("f", fvals))

    # Too short for any header, and a text file.
    write("short.grd", b"VBQ" + b"\0" * 27)
    write("text.grd", b"This is not a grid file at all, only some text.\n")


if __name__ == "__main__":
    main()
