#!/usr/bin/env python3
"""Writes tests/data/shp/multipatch-m.{shp,shx,dbf}: one MultiPatch record
with two parts (a triangle strip and a fan), nine vertices with Z and M,
written byte by byte from the ESRI shapefile description, so that the M
values stand in the record (380 bytes of content)."""
import os
import struct
import sys

out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "tests", "data", "shp")
xs = [4700000.0 + 10 * i for i in range(9)]
ys = [8500000.0 + 7 * (i % 3) for i in range(9)]
zs = [500.0 + i for i in range(9)]
ms = [1.5 * (i + 1) for i in range(9)]
parts, types = [0, 5], [0, 1]  # triangle strip, triangle fan

box = struct.pack("<4d", min(xs), min(ys), max(xs), max(ys))
content = struct.pack("<i", 31) + box + struct.pack("<2i", len(parts), len(xs))
content += struct.pack("<%di" % len(parts), *parts) + struct.pack("<%di" % len(types), *types)
for x, y in zip(xs, ys):
    content += struct.pack("<2d", x, y)
content += struct.pack("<2d", min(zs), max(zs)) + struct.pack("<%dd" % len(zs), *zs)
content += struct.pack("<2d", min(ms), max(ms)) + struct.pack("<%dd" % len(ms), *ms)
assert len(content) == 380


def header(length_bytes):
    h = struct.pack(">7i", 9994, 0, 0, 0, 0, 0, length_bytes // 2)
    h += struct.pack("<2i", 1000, 31)
    h += struct.pack("<8d", min(xs), min(ys), max(xs), max(ys), min(zs), max(zs), min(ms), max(ms))
    return h


record = struct.pack(">2i", 1, len(content) // 2) + content
with open(os.path.join(out, "multipatch-m.shp"), "wb") as f:
    f.write(header(100 + len(record)) + record)
with open(os.path.join(out, "multipatch-m.shx"), "wb") as f:
    f.write(header(100 + 8) + struct.pack(">2i", 50, len(content) // 2))
# A table of one record with one numeric field.
dbf = struct.pack("<B3BIHH20x", 3, 126, 1, 1, 1, 32 + 32 + 1, 1 + 4)
dbf += struct.pack("<11sc4xBB14x", b"ID", b"N", 4, 0) + b"\r"
dbf += b"    1" + b"\x1a"
with open(os.path.join(out, "multipatch-m.dbf"), "wb") as f:
    f.write(dbf)
# The shapefile fuzzer's seed of the set (layout in tests/fuzz/fuzz_shp_format.cpp):
# u32 .shp length, u32 .shx length, the height byte 255 (none), .shp, .shx, .dbf.
seeds = os.path.join(os.path.dirname(__file__), "..", "tests", "fuzz", "corpus", "shp_format")
with open(os.path.join(out, "multipatch-m.shp"), "rb") as f:
    shp = f.read()
with open(os.path.join(out, "multipatch-m.shx"), "rb") as f:
    shx = f.read()
if os.path.isdir(seeds):
    with open(os.path.join(seeds, "multipatch-m"), "wb") as f:
        f.write(struct.pack("<II", len(shp), len(shx)) + bytes([255]) + shp + shx + dbf)
