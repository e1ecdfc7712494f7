#!/usr/bin/env python3
"""Writes data/testtrans.cfg, the developer self-test's case file.

usage: tools/gen-selftest-cases.py      (from the repository root)

Needs cct (Debian proj-bin). Every expected value comes from PROJ; each block
of the file starts with comment lines holding the exact commands that
computed it and the tolerance the tests allow ("// tolerance <metres> m").
The transformation parameters (the Molodensky-Badekas records, the cadastral
Lambert projection) are those of tools/gen-route-oracle.py.

Heights are geodetic on both sides (HS_WGS), so no geoid enters. The engine
carries the ellipsoidal height through datum steps unchanged, so the expected
height of a plane or geographic target is the source height, and a BGS2005
geocentric target is PROJ's datum step followed by the geocentric conversion
with the source height.
"""
import importlib.util
import os
import subprocess

HERE = os.path.dirname(os.path.abspath(__file__))
_spec = importlib.util.spec_from_file_location("route_oracle", os.path.join(HERE, "gen-route-oracle.py"))
ro = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(ro)

OUT = os.path.join("data", "testtrans.cfg")
TOLERANCE = "0.001"

# Points across Bulgaria, packed DDMMSS.ssss latitude and longitude, and an
# ellipsoidal height.
POINTS = [
    ("424151.1234", "231917.5678", 600.0),   # Sofia
    ("431230.0000", "275440.5000", 40.0),    # Varna
    ("420859.9876", "244459.1111", 160.0),   # Plovdiv
    ("413412.3456", "231648.6543", 200.0),   # Sandanski
    ("435006.6000", "255714.4000", 45.0),    # Ruse
    ("435924.0000", "225248.0000", 35.0),    # Vidin
]


def degrees(packed):
    v = float(packed)
    d = int(v // 10000)
    m = int(v // 100) % 100
    s = v - d * 10000 - m * 100
    return d + m / 60 + s / 3600


def pack(deg):
    """Degrees to packed DDDMMSS.ssssss."""
    total = round(deg * 3600 * 1e6)  # micro-arc-seconds
    d, rest = divmod(total, 3600 * 10**6)
    m, us = divmod(rest, 60 * 10**6)
    return f"{d}{m:02d}{us // 10**6:02d}.{us % 10**6:06d}"


def cct(ops, lines):
    cmd = ["cct", "-d", "10"] + ops
    res = subprocess.run(cmd, input="".join(lines), capture_output=True, text=True, check=True)
    return cmd, [l.split() for l in res.stdout.strip().split("\n")]


GEO = "ETRS89 CT_BL ZW_UNKNOWN NO_VALUE HS_WGS"
UTM35 = "CT_UTM ZW_6DEGREE 35 HS_WGS"


def line(label, ids, x, y, h):
    return f"{label} {ids} {x} {y} {h}"


def geo_input(pts):
    return [f"{degrees(lon)!r} {degrees(lat)!r} {h}\n" for lat, lon, h in pts]


def block(out, case, title, commands, rows):
    out.append("")
    out.append(f"// {case}: {title}")
    for c in commands:
        out.append("// " + " ".join(c))
    out.append(f"// tolerance {TOLERANCE} m")
    out.append("[START]")
    out.extend(rows)
    out.append("[END]")


def from_geographic(out, case, title, target_ids, ops, shape, pts=POINTS, extra=None):
    """ETRS89 geographic points to one target; shape turns a cct row and the
    source height into the target's X, Y, H texts."""
    cmd, res = cct(ops, geo_input(pts))
    commands = [cmd]
    if extra:
        cmd2, res = extra(res, pts)
        commands.append(cmd2)
    rows = []
    for n, ((lat, lon, h), r) in enumerate(zip(pts, res), 1):
        rows.append(line(f"S{case:02d}-{n}", GEO, lat, lon, h))
        rows.append(line(f"T{case:02d}-{n}", target_ids, *shape(r, h)))
    block(out, case, title, commands, rows)


def plane(r, h):
    return f"{float(r[1]):.4f}", f"{float(r[0]):.4f}", h


def geographic(r, h):
    return pack(float(r[1])), pack(float(r[0])), h


def geocentric(r, h):
    return f"{float(r[0]):.4f}", f"{float(r[1]):.4f}", f"{float(r[2]):.4f}"


def main():
    out = [
        "// Kartovex developer self-test: known coordinate pairs.",
        "// Written by tools/gen-selftest-cases.py from PROJ; do not edit by hand.",
        "//",
        "// A case line: label system type zone-width zone height-system X Y H.",
        "// Labels starting with S are source points, labels starting with T the",
        "// expected results of the source line before them. X is the northing",
        "// (or latitude, or geocentric X), Y the easting (or longitude, or",
        "// geocentric Y); geographic values are packed degrees, minutes and",
        "// seconds (DDDMMSS.ssssss). Cases stand between [START] and [END].",
    ]
    west = [p for p in POINTS if degrees(p[1]) < 24.0]
    from_geographic(out, 1, "ETRS89 geographic -> ETRS89 UTM zone 35", "ETRS89 " + UTM35,
                    ["+proj=utm", "+zone=35"] + ro.GRS80, plane)
    from_geographic(out, 2, "ETRS89 geographic -> ETRS89 UTM zone 34", "ETRS89 CT_UTM ZW_6DEGREE 34 HS_WGS",
                    ["+proj=utm", "+zone=34"] + ro.GRS80, plane, pts=west)
    from_geographic(out, 3, "ETRS89 geographic -> ETRS89 geocentric", "ETRS89 CT_XYZ ZW_UNKNOWN NO_VALUE HS_WGS",
                    ["+proj=cart"] + ro.GRS80, geocentric)
    from_geographic(out, 4, "ETRS89 geographic -> BGS2005 geographic", "BGS2005 CT_BL ZW_UNKNOWN NO_VALUE HS_WGS",
                    ro.pipeline(*ro.TO_BGS), geographic)
    from_geographic(out, 5, "ETRS89 geographic -> BGS2005 UTM zone 35", "BGS2005 " + UTM35,
                    ro.pipeline(*ro.TO_BGS, ["+proj=utm", "+zone=35"] + ro.GRS80), plane)
    from_geographic(out, 6, "ETRS89 geographic -> BGS2005 cadastral", "BGS2005 CT_CAD ZW_UNKNOWN NO_VALUE HS_WGS",
                    ro.pipeline(*ro.TO_BGS, ro.LCC), plane)
    from_geographic(out, 7, "ETRS89 geographic -> BGSLAMBERT plane", "BGSLAMBERT CT_XY ZW_UNKNOWN NO_VALUE HS_WGS",
                    ro.pipeline(*ro.TO_BGS, ro.LCC), plane)

    def then_cart(res, pts):
        return cct(["+proj=cart"] + ro.GRS80, [f"{r[0]} {r[1]} {h}\n" for (_, _, h), r in zip(pts, res)])

    from_geographic(out, 8, "ETRS89 geographic -> BGS2005 geocentric (datum step, then the source height)",
                    "BGS2005 CT_XYZ ZW_UNKNOWN NO_VALUE HS_WGS", ro.pipeline(*ro.TO_BGS), geocentric,
                    extra=then_cart)

    # ETRS89 UTM zone 35 back to geographic: the plane input is PROJ's, to 0.1 mm.
    cmd_in, utm = cct(["+proj=utm", "+zone=35"] + ro.GRS80, geo_input(POINTS))
    utm = [(f"{float(r[1]):.4f}", f"{float(r[0]):.4f}") for r in utm]
    cmd, res = cct(["-I", "+proj=utm", "+zone=35"] + ro.GRS80, [f"{e} {n} {h}\n" for (n, e), (_, _, h) in zip(utm, POINTS)])
    rows = []
    for n, ((north, east), (_, _, h), r) in enumerate(zip(utm, POINTS, res), 1):
        rows.append(line(f"S09-{n}", "ETRS89 " + UTM35, north, east, h))
        rows.append(line(f"T09-{n}", "ETRS89 CT_BL ZW_UNKNOWN NO_VALUE HS_WGS", *geographic(r, h)))
    block(out, 9, "ETRS89 UTM zone 35 -> ETRS89 geographic", [cmd_in, cmd], rows)

    # 1942/83 Gauss-Krueger (6-degree zones, meridians 27 and 21) to BGS2005
    # geographic through the Molodensky-Badekas record of the engine (pair 2,
    # set 6, run in reverse); the plane input is PROJ's, to 0.1 mm.
    for case, lon0, fe in ((10, 27, 5500000), (11, 21, 4500000)):
        pts = [p for p in POINTS if abs(degrees(p[1]) - lon0) <= 3.0]
        gk = ["+proj=tmerc", "+lat_0=0", f"+lon_0={lon0}", "+k=1", f"+x_0={fe}", "+y_0=0"] + ro.KRASS
        cmd_in, gk_plane = cct(gk, geo_input(pts))
        gk_plane = [(f"{float(r[1]):.4f}", f"{float(r[0]):.4f}") for r in gk_plane]
        cmd, res = cct(ro.pipeline(["+inv"] + gk, ["+proj=cart"] + ro.KRASS, ro.molobadekas(ro.PAIR2_SET6, -1),
                                   ["+inv", "+proj=cart"] + ro.GRS80),
                       [f"{e} {n} {h}\n" for (n, e), (_, _, h) in zip(gk_plane, pts)])
        rows = []
        for n, ((north, east), (_, _, h), r) in enumerate(zip(gk_plane, pts, res), 1):
            rows.append(line(f"S{case}-{n}", f"1942/83 CT_XY ZW_6DEGREE {lon0} HS_WGS", north, east, h))
            rows.append(line(f"T{case}-{n}", "BGS2005 CT_BL ZW_UNKNOWN NO_VALUE HS_WGS", *geographic(r, h)))
        block(out, case, f"1942/83 Gauss-Krueger, meridian {lon0} -> BGS2005 geographic", [cmd_in, cmd], rows)

    with open(OUT, "w", encoding="ascii", newline="\n") as f:
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
