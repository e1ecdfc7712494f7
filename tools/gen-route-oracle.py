#!/usr/bin/env python3
"""Writes the PROJ reference values for the point transformation tests.

usage: tools/gen-route-oracle.py      (from the repository root)

Needs cct (Debian proj-bin). Writes tests/data/route/:
  zones_lcc.csv        the 1970 zones as PROJ's one-parallel Lambert conic at
                       the zone's origin, turned by the zone's rotation:
                       zone,lat,lon,northing,easting
  towns_utm35.csv      towns well inside one 1970 zone (or outside all, zone 0)
                       in ETRS89 UTM zone 35: zone,lat,lon,easting,northing
  end_to_end_proj.csv  whole transformations: case,in1,in2,in3,out1,out2,out3
                       (degrees for geographic values, metres otherwise)
Each block starts with a comment line holding the exact command.
"""
import math
import os
import subprocess

OUT_DIR = os.path.join("tests", "data", "route")
GRS80 = ["+a=6378137", "+f=0.003352810681182319"]
KRASS = ["+a=6378245", "+f=0.003352329869259135"]


def run(cmd, lines):
    res = subprocess.run(cmd, input="".join(lines), capture_output=True, text=True, check=True)
    return [l.split() for l in res.stdout.strip().split("\n")]


def cct(ops, lines):
    cmd = ["cct", "-d", "10"] + ops
    return cmd, run(cmd, lines)


def pipeline(*steps):
    ops = ["+proj=pipeline"]
    for s in steps:
        ops += ["+step"] + s
    return ops


# Pair 7 set 0 (ETRS89 to BGS2005) and pair 2 set 6 (GRS80 to Krassowsky) of
# the seven-parameter records: centroid, translations, rotations (arc-seconds),
# scale in ppm; coordinate-frame convention.
PAIR7 = dict(px="4232496.704", py="1993413.221", pz="4316918.266", x="0.0658", y="-0.0246", z="-0.0527",
             rx="0.00023", ry="-0.00243", rz="0.001506", s="-0.0116")
PAIR2_SET6 = dict(px="4223032.26", py="2032777.529", pz="4309209.044", x="-5.2493", y="132.343", z="103.9394",
                  rx="1.370062", ry="2.006591", rz="-3.409304", s="3.9901")

# Pair 4 set 2 (GRS80 to Bessel).
PAIR4_SET2 = dict(px="4378129.6668", py="1813402.0475", pz="4256254.3952", x="-707.2831", y="200.9622", z="-488.279",
                  rx="3.48911", ry="3.63775", rz="-15.93967", s="54.129")
BESSEL = ["+a=6377397.155", "+rf=299.1528128"]


def negate(v):
    return v[1:] if v.startswith("-") else "-" + v


def molobadekas(rec, sign=1):
    out = ["+proj=molobadekas", "+convention=coordinate_frame"]
    for k in ("x", "y", "z", "rx", "ry", "rz", "s"):
        out.append(f"+{k}={rec[k] if sign > 0 else negate(rec[k])}")
    for k in ("px", "py", "pz"):
        out.append(f"+{k}={rec[k]}")
    return out


def block(out, title, cmd, rows):
    out.append(f"# {title}")
    out.append("# " + " ".join(cmd))
    out.extend(rows)


# Zones of the 1970 system: origin (packed DDMMSS), rotation (degrees), false
# northing and easting, ellipsoid.
ZONES = [
    (3, "432725", "231415", "-0.027651055", "4724463.651", "8500000", KRASS),
    (5, "422845", "262535", "-0.0246105", "4638981.029", "9500000", KRASS),
    (7, "433348", "261113", "0.030881916", "4723911.711", "9500000", KRASS),
    (9, "421735", "232033", "0.052087361", "4558613.089", "8500000", KRASS),
    (15, "440000", "240000", "0", "4873822.3699", "8500000", ["+a=6378137", "+f=0.0033528106647474805"]),
]
# Offsets from the origin (degrees of latitude, longitude), up to about 150 km.
OFFSETS = [(0.4, 0.0), (-0.5, 0.0), (0.0, 1.2), (0.0, -1.0), (0.3, 0.8), (-0.6, -1.1), (0.45, -1.5), (-0.4, 1.6)]


def dms(text):
    v = int(text)
    return f"({v // 10000}+{v // 100 % 100}/60+{v % 100}/3600)", v // 10000 + (v // 100 % 100) / 60 + (v % 100) / 3600


def zones():
    out = ["# The 1970 zones as PROJ's Lambert conformal conic with one standard parallel at the",
           "# zone's origin latitude (scale 1), the plane then turned about the origin by minus the",
           "# zone's rotation (affine step) and shifted by the false coordinates.",
           "# Columns: zone,lat,lon,northing,easting (degrees, metres)."]
    for zone, lat_dms, lon_dms, rot, fn, fe, ell in ZONES:
        _, lat0 = dms(lat_dms)
        _, lon0 = dms(lon_dms)
        a = math.radians(-float(rot))
        pts = [(lat0 + dl, lon0 + dm) for dl, dm in OFFSETS if 41.05 < lat0 + dl < 44.45]
        cmd, res = cct(pipeline(
            ["+proj=lcc", f"+lat_1={lat0!r}", f"+lat_0={lat0!r}", f"+lon_0={lon0!r}", "+k_0=1", "+x_0=0", "+y_0=0"] + ell,
            ["+proj=affine", f"+s11={math.cos(a)!r}", f"+s12={-math.sin(a)!r}", f"+s21={math.sin(a)!r}",
             f"+s22={math.cos(a)!r}", f"+xoff={fe}", f"+yoff={fn}"]), [f"{lon!r} {lat!r} 0\n" for lat, lon in pts])
        block(out, f"zone {zone}", cmd, [f"{zone},{lat!r},{lon!r},{r[1]},{r[0]}" for (lat, lon), r in zip(pts, res)])
    return out


# Towns and the 1970 zone they lie in (0: outside Bulgaria and every zone).
TOWNS = [
    (3, 43.99, 22.88),   # Vidin
    (3, 43.41, 23.23),   # Montana
    (3, 43.60, 24.00),   # near Oryahovo road
    (7, 43.21, 27.91),   # Varna
    (7, 43.57, 27.83),   # Dobrich
    (7, 43.27, 26.93),   # Shumen
    (5, 42.50, 27.47),   # Burgas
    (5, 42.43, 25.64),   # Stara Zagora
    (5, 41.93, 25.55),   # Haskovo
    (9, 42.02, 23.10),   # Blagoevgrad
    (9, 42.28, 22.69),   # Kyustendil
    (9, 41.57, 23.28),   # Sandanski
    (0, 44.43, 26.10),   # Bucharest
    (0, 40.64, 22.94),   # Thessaloniki
    (0, 41.01, 28.98),   # Istanbul
]


def towns():
    cmd, res = cct(["+proj=utm", "+zone=35"] + GRS80, [f"{lon} {lat} 0\n" for _, lat, lon in TOWNS])
    out = ["# Towns in ETRS89 UTM zone 35 with the 1970 zone they lie well inside (0: none).",
           "# Columns: zone,lat,lon,easting,northing."]
    block(out, "towns", cmd, [f"{z},{lat},{lon},{r[0]},{r[1]}" for (z, lat, lon), r in zip(TOWNS, res)])
    return out


# Points across Bulgaria: latitude, longitude (degrees), ellipsoidal height (m).
POINTS = [(41.40, 22.60, 0.0), (41.90, 25.40, 350.0), (42.15, 23.55, 2925.0), (42.70, 23.30, 600.0),
          (43.20, 27.90, 40.0), (43.80, 22.90, 120.0), (44.10, 27.20, -30.0)]
WEST = [p for p in POINTS if p[1] < 24.0]
LCC = ["+proj=lcc", "+lat_0=42.6678756833333", "+lon_0=25.5", "+lat_1=42", "+lat_2=43.3333333333333",
       "+x_0=500000", "+y_0=4725824.3591"] + GRS80
TO_BGS = [["+proj=cart"] + GRS80, molobadekas(PAIR7), ["+inv", "+proj=cart"] + GRS80]


def geo_rows(case, pts, res, swap_out=True, three=False):
    rows = []
    for (lat, lon, h), r in zip(pts, res):
        o1, o2 = (r[1], r[0]) if swap_out else (r[0], r[1])
        o3 = r[2] if three else h
        rows.append(f"{case},{lat},{lon},{h},{o1},{o2},{o3}")
    return rows


def end_to_end():
    out = ["# Whole transformations; in and out as x (northing or latitude), y (easting or longitude), h.",
           "# Columns: case,x_in,y_in,h_in,x_out,y_out,h_out. Cases:",
           "#  1 ETRS89 geographic -> ETRS89 UTM 35      2 ETRS89 geographic -> ETRS89 UTM 34",
           "#  3 ETRS89 geographic -> ETRS89 geocentric  4 ETRS89 geographic -> BGS2005 geographic",
           "#  5 ETRS89 geographic -> BGS2005 cadastral  6 ETRS89 geographic -> BGS2005 UTM 35",
           "#  7 ETRS89 geographic -> BGSLAMBERT         8 ETRS89 geographic -> BGS2005 geocentric",
           "#  9 1942/83 6-degree plane (meridian 27) -> BGS2005 geographic (pair 2 set 6)",
           "# 10 1942/83 6-degree plane (meridian 21) -> BGS2005 geographic (pair 2 set 6)",
           "# 11 BESSEL geocentric -> ETRS89 geocentric (pair 4 set 2)",
           "# 12 1942/83 geocentric -> BGS2005 geocentric (pair 2 set 6)"]
    lines = [f"{lon} {lat} {h}\n" for lat, lon, h in POINTS]
    cmd, res = cct(["+proj=utm", "+zone=35"] + GRS80, lines)
    block(out, "case 1", cmd, geo_rows(1, POINTS, res))
    cmd, res = cct(["+proj=utm", "+zone=34"] + GRS80, [f"{lon} {lat} {h}\n" for lat, lon, h in WEST])
    block(out, "case 2", cmd, geo_rows(2, WEST, res))
    cmd, res = cct(["+proj=cart"] + GRS80, lines)
    block(out, "case 3", cmd, geo_rows(3, POINTS, res, swap_out=False, three=True))
    cmd, res = cct(pipeline(*TO_BGS), lines)
    block(out, "case 4", cmd, geo_rows(4, POINTS, res))
    cmd, res = cct(pipeline(*TO_BGS, LCC), lines)
    block(out, "case 5", cmd, geo_rows(5, POINTS, res))
    cmd, res = cct(pipeline(*TO_BGS, ["+proj=utm", "+zone=35"] + GRS80), lines)
    block(out, "case 6", cmd, geo_rows(6, POINTS, res))
    cmd, res = cct(pipeline(*TO_BGS, LCC), lines)
    block(out, "case 7", cmd, geo_rows(7, POINTS, res))
    # BGS2005 geocentric: the height of the point is kept through the datum step.
    cmd, res = cct(pipeline(*TO_BGS), lines)
    cmd2, res2 = cct(["+proj=cart"] + GRS80, [f"{r[0]} {r[1]} {h}\n" for (_, _, h), r in zip(POINTS, res)])
    block(out, "case 8 (datum step, then the BGS2005 height kept as input)", cmd, [])
    block(out, "case 8", cmd2, geo_rows(8, POINTS, res2, swap_out=False, three=True))
    for case, lon0, fe in ((9, 27, 5500000), (10, 21, 4500000)):
        pts = [p for p in POINTS if abs(p[1] - lon0) <= 3.0]
        gk = ["+proj=tmerc", "+lat_0=0", f"+lon_0={lon0}", "+k=1", f"+x_0={fe}", "+y_0=0"] + KRASS
        # The plane input is computed by PROJ from the listed points.
        cmd_in, plane = cct(gk, [f"{lon} {lat} {h}\n" for lat, lon, h in pts])
        cmd, res = cct(pipeline(["+inv"] + gk, ["+proj=cart"] + KRASS, molobadekas(PAIR2_SET6, -1),
                                ["+inv", "+proj=cart"] + GRS80),
                       [f"{p[0]} {p[1]} {h}\n" for (_, _, h), p in zip(pts, plane)])
        block(out, f"case {case} input", cmd_in, [])
        rows = [f"{case},{p[1]},{p[0]},{h},{r[1]},{r[0]},{h}" for (_, _, h), p, r in zip(pts, plane, res)]
        block(out, f"case {case}", cmd, rows)
    # Geocentric to geocentric: the whole position goes through the datum step.
    for case, ell, rec in ((11, BESSEL, PAIR4_SET2), (12, KRASS, PAIR2_SET6)):
        cmd_in, xyz = cct(["+proj=cart"] + ell, lines)
        cmd, res = cct(molobadekas(rec, -1), [f"{p[0]} {p[1]} {p[2]}\n" for p in xyz])
        block(out, f"case {case} input (the points on the source ellipsoid)", cmd_in, [])
        block(out, f"case {case}", cmd, [f"{case},{p[0]},{p[1]},{p[2]},{r[0]},{r[1]},{r[2]}" for p, r in zip(xyz, res)])
    return out


def main():
    os.makedirs(OUT_DIR, exist_ok=True)
    for name, lines in (("zones_lcc.csv", zones()), ("towns_utm35.csv", towns()),
                        ("end_to_end_proj.csv", end_to_end())):
        with open(os.path.join(OUT_DIR, name), "w", encoding="utf-8", newline="\n") as f:
            f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
